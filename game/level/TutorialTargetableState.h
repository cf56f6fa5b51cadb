// The fire ball: the first card played moves on to the terrain state.
#pragma once

#include "game/level/TutorialState.h"

#include <memory>
#include <string>

class TutorialStateSystem;
struct CardExecuted;

class TutorialTargetableState : public TutorialState {
public:
    // GetName returns this, and OnCardExecuted compares it with the state system's current name,
    // so renaming it changes both.
    static constexpr const char* kName = "Tutorial Targetable";
    // The page that Setup builds for this state.
    static constexpr const char* kText = "We have enough energy to\n\nuse Fireball card now,\n\nclick and drag it out\n\nonto an enemy to use it!\n\n\nClick anywhere to proceed.";

    explicit TutorialTargetableState(KV::WorldCore* world);

    std::string GetName() override { return kName; }
    void Setup() override;
    void OnEnter() override;
    void OnCardExecuted(CardExecuted* event);

private:
    // Null until Setup runs; while it is null, OnCardExecuted ignores every card.
    TutorialStateSystem* stateSystem = nullptr;
};

std::unique_ptr<TutorialTargetableState> CreateTutorialTargetableState(KV::WorldCore* world);
