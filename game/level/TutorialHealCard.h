// The heal card: playing a card moves on to the warrior state.
#pragma once

#include "game/level/TutorialState.h"

#include <memory>
#include <string>

class TutorialStateSystem;
struct CardExecuted;

class TutorialHealCard : public TutorialState {
public:
    static constexpr const char* kName = "Tutorial Heal";
    static constexpr const char* kText = "Your warrior has been injured,\n\nkeep his health up by using\n\nthe \x93" "Heal Card\x94" ".\n\nClick and drag it out anywhere\n\nto use it!\n\n\nClick anywhere to proceed.";

    explicit TutorialHealCard(KV::WorldCore* world);

    std::string GetName() override { return kName; }
    void Setup() override;
    void OnEnter() override;
    // Receives every CardExecuted event through the constructor's subscription, but acts only
    // while "Tutorial Heal" is the running state.
    void OnCardExecuted(CardExecuted* event);

private:
    // Found in Setup; until then it stays null and the handler does nothing.
    TutorialStateSystem* stateSystem = nullptr;
};

std::unique_ptr<TutorialHealCard> CreateTutorialHealCard(KV::WorldCore* world);
