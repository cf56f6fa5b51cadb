// Published right after the ChangeScene that enters a level: the level's entities exist by then.
#pragma once

#include <string>
#include <utility>

#include "kv/ecs/Event.h"

namespace EVENT {

struct GameScene : public KV::Event {
    explicit GameScene(std::string scenePath) : scenePath(std::move(scenePath)) {}

    std::string scenePath;
};

} // namespace EVENT
