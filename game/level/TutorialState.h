// The common steps of the tutorial states: a pop-up page (text over a box),
// shown on entry and turned by left clicks once 0.5 s of real time have passed
// since entry. While pages are up the game holds still (tactical pause) and
// the card controller is off; closing the last page, or leaving the state,
// gives both back. Subclasses add their cards (OnEnter) and their way on
// (CheckTransition, card-played handlers).
#pragma once

#include "game/level/IState.h"

#include "kv/core/MouseState.h"
#include "kv/ecs/Entity.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace KV {
class EntityManager;
class WorldCore;
} // namespace KV
class PauseMenuSystem;

class TutorialState : public IState {
public:
    using Page = std::vector<KV::Entity>;

    static constexpr double kPageGuardSeconds = 0.5;
    static constexpr const char* kTextFont = "Resources\\Fonts\\helvetica.ttf";
    // A page: the box in the middle of the view, its text from the upper left,
    // each line of the pages inside the box's frame.
    static constexpr float kBoxWidth = 640.0f;
    static constexpr float kBoxHeight = 500.0f;
    static constexpr float kTextX = -277.0f; // the longest lines centred
    static constexpr float kTextY = 200.0f;
    static constexpr const char* kBoxTexture = "Resources\\UI\\ToolTip.png";

    explicit TutorialState(KV::WorldCore* world);
    // The pages' entities go with the world.
    virtual ~TutorialState() = default;
    TutorialState(const TutorialState&) = delete;
    TutorialState& operator=(const TutorialState&) = delete;

    void Enter() override;
    void Update() override;
    void Exit() override;

    virtual void OnEnter() {}
    virtual void CheckTransition() {}
    virtual void OnExit() {}

    const std::vector<Page>& GetPages() const { return pages; }
    std::size_t GetPageIndex() const { return pageIndex; }
    bool IsShown() const { return shown; }

protected:
    // Builds the state's page with this text. The pages of an earlier entry
    // are dropped first: their entities went with that scene.
    void BuildPage(const std::string& text);
    void Show(const Page& page);
    void Hide(const Page& page);
    PauseMenuSystem* Pause() const;
    // The card steps the states share: an empty hand and database; the
    // database card with that id put in the hand; a card of that kind put
    // in the deck and the hand refilled from it. Both give the hand its
    // entities.
    void ClearCards() const;
    void GiveCardById(std::int32_t id) const;
    void GiveCardByKind(std::int32_t kind) const;
    void SetControllerEnabled(bool enabled) const;

    KV::EntityManager* entityManager = nullptr;
    KV::WorldCore* world = nullptr;
    std::vector<Page> pages;
    std::size_t pageIndex = 0;
    double pageTimer = 0.0;
    bool shown = false;
    KV::MouseState previousMouse{};
};
