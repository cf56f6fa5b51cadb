// Published by the scene manager after every scene load, with the loaded scene's path.
#pragma once

#include <string>
#include <utility>

#include "kv/ecs/Event.h"

struct SceneEvent : public KV::Event {
    explicit SceneEvent(std::string scenePath) : scenePath(std::move(scenePath)) {}

    std::string scenePath;
};
