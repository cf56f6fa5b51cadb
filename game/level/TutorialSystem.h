// The scripted tutorial of the first level ("Resources\Scenes\Tutorial2.scene").
// On entry it freezes the board and the card controller and deals the player
// one card at a time; a step number drives the script: the update does the
// work of the current step (and its timed waits), the handlers move on when
// the awaited event comes. Text pages in a pop-up box hold the game still (the
// pause menu's tactical-pause flag) until the left button is down after half a
// second of real time. Hint pictures over the hand card show what to do next.
// On every other scene the system is idle and gives back what it froze.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"
#include "kv/render/CurveSpriteLine.h"

#include <cstdint>
#include <string>

namespace EVENT {
struct ChangeScene;
struct InfoBoxCloseEvent;
struct InfoBoxOutEvent;
struct ToolTipOutEvent;
} // namespace EVENT
namespace KV {
class BoardSystem;
}
namespace Engine::CardManager {
class CardManager;
}
namespace Editor::Card {
class CharacterController;
}
struct BlackBarEnd;
struct CardUsedDestruct;
class CardDockSystem;
class CardPulseSystem;
class EnergySystem;
class PauseMenuSystem;
class SpawnerSystem;

class TutorialSystem : public KV::ComponentSystem {
public:
    static constexpr const char* kTutorialScene = "Resources\\Scenes\\Tutorial2.scene";
    static constexpr const char* kTextFont = "Resources\\Fonts\\helvetica.ttf";
    static constexpr const char* kPopUpTexture = "Resources\\UI\\ToolTip.png";
    static constexpr const char* kRightClickHint = "Resources\\UI\\Tutorial\\RClick.png";
    static constexpr const char* kHoverHint = "Resources\\UI\\Tutorial\\Hover.png";
    static constexpr const char* kDragHint = "Resources\\UI\\Tutorial\\Drag.png";
    static constexpr const char* kArrowHead = "Resources\\Textures\\CardSelectorArrow.png";
    static constexpr const char* kArrowDot = "Resources\\Textures\\CardSelector.png";
    // A page: the box in the middle of the view, its text from the upper left,
    // each line of the pages inside the box's frame.
    static constexpr float kBoxWidth = 640.0f;
    static constexpr float kBoxHeight = 500.0f;
    static constexpr float kTextX = -277.0f; // the longest lines centred
    static constexpr float kTextY = 200.0f;
    static constexpr float kPageGuard = 0.5f; // seconds of real time before a page can go

    static constexpr const char* T1 = "We have drawn a fireball card!\n\nDrawn cards will appear in our\n\nhand, we can have a maximum of\n\n5 cards at any time.";
    static constexpr const char* T2 = "Let's see what the fireball card\n\ndoes, right click on the card\n\nto see its effects.";
    static constexpr const char* T3 = "You can also hover a card to see\n\nits target type, lets try it on\n\nthe fireball card again.";
    static constexpr const char* T4 = "Now let's wait for our energy to\n\nreplenish so that we can use\n\nour card.";
    static constexpr const char* T5 = "We should have enough for a\n\nfireball now, let's try\n\nusing it again!";
    static constexpr const char* T6 = "Let's wait for the enemy to be\n\nkilled.";
    static constexpr const char* T7 = "Great job! Now let's heal up our\n\nally!";
    static constexpr const char* T8 = "The road ahead is going to be\n\ntough, let's request some\n\nassistance from your other\n\nfollowers!";
    static constexpr const char* T9 = "Look! It's one of your loyal\n\nfollower, the ranger! He\n\nspecializes in far ranged combat\n\nbut is also vulnerable to\n\nattack, be sure to watch out\n\nfor him!";
    static constexpr const char* T10 = "Watch out for the incoming\n\nenemies, stop them from\n\napproaching us by blocking their\n\nexit with stone walls!";
    static constexpr const char* T11 = "Now that they are trapped, let's\n\ntoast them with our terrain spell,\n\nflame grounds.";
    static constexpr const char* T12 = "The ranger can hit enemies far \n\naway, use his special skill card\n\n\"snipe\" to finish the\n\nenemies!";
    static constexpr const char* T13 = "Use what you have learnt to win\n\nthis battle!";

    ~TutorialSystem() override;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    void ShowPopUp(const std::string& text);
    void HidePopUp();
    // A straight pointer from one point to another.
    void BuildArrow(const KV::KMFLOAT3& from, const KV::KMFLOAT3& to);

    void OnCardUsedDestruct(CardUsedDestruct* event);
    void OnBlackBarEnd(BlackBarEnd* event);
    void OnChangeScene(::EVENT::ChangeScene* event);
    void OnInfoBoxCloseEvent(::EVENT::InfoBoxCloseEvent* event);
    void OnInfoBoxOutEvent(::EVENT::InfoBoxOutEvent* event);
    void OnToolTipOutEvent(::EVENT::ToolTipOutEvent* event);

    int GetStep() const { return step; }
    bool IsShown() const { return shown; }
    float GetTimer() const { return timer; }
    KV::Entity GetTextEntity() const { return textEntity; }
    KV::Entity GetPopUpEntity() const { return popUpEntity; }
    KV::Entity GetHintEntity() const { return hintEntity; }
    KV::KMFLOAT3 GetDragStart() const { return dragStart; }
    KV::KMFLOAT3 GetDragTarget() const { return dragTarget; }
    const KV::CurveSpriteLine& GetArrow() const { return arrow; }

private:
    void Enter();
    void Leave();
    void UpdateStep();
    void DismissStep();
    // The player's hand becomes one card of that kind, with its entity.
    void GiveCard(std::int32_t kind);
    void PulseAndHint(const char* texture, float width, float height);
    void LayHint(KV::Entity card, const char* texture, float width, float height);
    void SetHintVisible(bool visible);
    void SetVisible(KV::Entity entity, bool visible);
    void AnimateDragHint();
    bool EnemyStanding() const;
    void InjureWarriors();
    void WakeRanger();
    // Counts the wait in game time; true once it is over.
    bool Waited(float seconds);
    void SetTacticalPause(bool on);

    bool shown = false;
    float timer = 0.0f;
    int step = 0;
    KV::CurveSpriteLine arrow;
    KV::Entity textEntity{};
    KV::Entity popUpEntity{};
    KV::Entity hintEntity{};
    PauseMenuSystem* pauseMenu = nullptr;
    KV::BoardSystem* board = nullptr;
    EnergySystem* energy = nullptr;
    CardDockSystem* cardDock = nullptr;
    Engine::CardManager::CardManager* cardManager = nullptr;
    CardPulseSystem* cardPulse = nullptr;
    Editor::Card::CharacterController* controller = nullptr;
    SpawnerSystem* spawner = nullptr;
    KV::KMFLOAT3 dragStart{0.0f, 0.0f, 0.0f};
    KV::KMFLOAT3 dragTarget{0.0f, 0.0f, 0.0f};
};
