// Flame grounds: one second of real time after the last card played, the heal
// state follows. Any card played in any state arms the timer; entering clears it.
#pragma once

#include "game/level/TutorialState.h"

#include <memory>
#include <string>

class TutorialStateSystem;
struct CardExecuted;

class TutorialTerrainCard : public TutorialState {
public:
    static constexpr const char* kName = "Tutorial Terrain";
    static constexpr const char* kText = "Lets try using another type of\n\ncard that can alter the terrain.\n\nClick and drag it onto a tile\n\nto use it!\n\n\nClick anywhere to proceed.";

    explicit TutorialTerrainCard(KV::WorldCore* world);

    std::string GetName() override { return kName; }
    void Setup() override;
    void OnEnter() override;
    void CheckTransition() override;
    void OnCardExecuted(CardExecuted* event);

    bool IsCardUsed() const { return cardUsed; }
    double GetUsedTimer() const { return usedTimer; }

private:
    bool cardUsed = false;
    double usedTimer = 0.0;
    TutorialStateSystem* stateSystem = nullptr;
};

std::unique_ptr<TutorialTerrainCard> CreateTutorialTerrainCard(KV::WorldCore* world);
