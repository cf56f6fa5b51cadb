// A direct way of ending a level: as soon as one side has no living unit the
// win or loss scene is requested, without a fade (a step with both sides gone
// is a loss). Keypad 0 wins at once. The game's start-up does not register
// it; the wave system ends the shipped levels.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <cstdint>

struct GameOver;

class GameOverSystem : public KV::ComponentSystem {
public:
    static constexpr std::uint64_t kWinKey = 96; // numeric keypad 0

    ~GameOverSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    // Ends the level in every step in which a side is gone; the scene change
    // then empties the world.
    void OnUpdate() override;

    void OnGameOver(GameOver* event);
    void EndGame(bool won);
    void ResetDone() { done = false; }
    bool IsDone() const { return done; }

private:
    bool done = false;
};
