// A request for another scene: the scene manager clears the world and loads it (ignored for the scene already shown).
#pragma once

#include <string>
#include <utility>

#include "kv/ecs/Event.h"

namespace EVENT {

struct ChangeScene : public KV::Event {
    ChangeScene(std::string scenePath, bool inGame, bool showLoading)
        : scenePath(std::move(scenePath)), inGame(inGame), showLoading(showLoading) {}

    std::string scenePath;
    bool inGame = false;      // the scene is a playable level
    bool showLoading = false; // one frame of the loading picture before the load
};

} // namespace EVENT
