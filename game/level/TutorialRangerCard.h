// The ranger's snipe: playing a card moves on to the end state.
#pragma once

#include "game/level/TutorialState.h"

#include <memory>
#include <string>

class TutorialStateSystem;
struct CardExecuted;

class TutorialRangerCard : public TutorialState {
public:
    static constexpr const char* kName = "Tutorial Ranger";
    static constexpr const char* kText = "Let's use the ranger's\n\nspecial skill \"snipe\"\n\non an enemy to deal\n\nheavy damage.";

    explicit TutorialRangerCard(KV::WorldCore* world);

    std::string GetName() override { return kName; }
    void Setup() override;
    void OnEnter() override;
    // Called for every CardExecuted event through the constructor's subscription; it acts only
    // while "Tutorial Ranger" is running.
    void OnCardExecuted(CardExecuted* event);

private:
    // Set in Setup; it is null before that, so card events before the first tutorial scene are
    // ignored.
    TutorialStateSystem* stateSystem = nullptr;
};

std::unique_ptr<TutorialRangerCard> CreateTutorialRangerCard(KV::WorldCore* world);
