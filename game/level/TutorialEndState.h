// The last state: a shuffled deck of the seven cards twice over; nothing follows.
#pragma once

#include "game/level/TutorialState.h"

#include <memory>
#include <string>



class TutorialEndState : public TutorialState {
public:
    static constexpr const char* kName = "Tutorial End";
    static constexpr const char* kText = "Now let us use our cards\n\nto defeat the enemy!\n\nDon\x92" "t forget to keep an\n\neye out on your allie\x92" "s\n\nhealth!\n\n\nClick anywhere to proceed.";

    explicit TutorialEndState(KV::WorldCore* world);

    std::string GetName() override { return kName; }
    void Setup() override;
    void OnEnter() override;

private:

};

std::unique_ptr<TutorialEndState> CreateTutorialEndState(KV::WorldCore* world);
