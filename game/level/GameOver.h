// Asks GameOverSystem to end the level with the given result; only the first
// one counts. Nothing in the game publishes it.
#pragma once

#include "kv/ecs/Event.h"

struct GameOver : public KV::Event {
    explicit GameOver(bool won_ = false) : won(won_) {}

    bool won = false;
};
