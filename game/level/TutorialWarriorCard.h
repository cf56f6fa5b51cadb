// The warrior's strike: playing a card moves on to the ranger state.
#pragma once

#include "game/level/TutorialState.h"

#include <memory>
#include <string>

class TutorialStateSystem;
struct CardExecuted;

class TutorialWarriorCard : public TutorialState {
public:
    // GetName returns this, and OnCardExecuted matches it against the state system's current name.
    static constexpr const char* kName = "Tutorial Warrior";
    // The page that Setup builds for this state.
    static constexpr const char* kText = "Let's use the warrior's\n\nspecial skill \"strike\"\n\non an enemy to deal\n\nheavy damage.";

    explicit TutorialWarriorCard(KV::WorldCore* world);

    std::string GetName() override { return kName; }
    void Setup() override;
    void OnEnter() override;
    void OnCardExecuted(CardExecuted* event);

private:
    // Set by Setup; until then the card handler does nothing.
    TutorialStateSystem* stateSystem = nullptr;
};

std::unique_ptr<TutorialWarriorCard> CreateTutorialWarriorCard(KV::WorldCore* world);
