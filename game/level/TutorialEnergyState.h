// The first state: no card yet; it moves on once the energy exceeds 3 (the page
// pauses the game, so not before the page is closed).
#pragma once

#include "game/level/TutorialState.h"

#include <memory>
#include <string>

class TutorialStateSystem;
class EnergySystem;

class TutorialEnergyState : public TutorialState {
public:
    static constexpr const char* kName = "Tutorial Energy";
    static constexpr const char* kText = "Energy is an important resource\n\nthat regenerates over time. In\n\norder to use cards, you will need\n\nto have sufficient energy.\n\n\nClick anywhere to proceed.";

    explicit TutorialEnergyState(KV::WorldCore* world);

    std::string GetName() override { return kName; }
    void Setup() override;
    void OnEnter() override;
    void CheckTransition() override;

private:
    TutorialStateSystem* stateSystem = nullptr;
    EnergySystem* energySystem = nullptr;
};

std::unique_ptr<TutorialEnergyState> CreateTutorialEnergyState(KV::WorldCore* world);
