// The scene file names its background song; the scene reader requests it with
// this event and the sound system, which stands above the entity store, plays it.
#pragma once

#include <string>
#include <utility>

#include "kv/ecs/Event.h"

namespace KV::EVENT {

struct SongPlayEvent : public Event {
    explicit SongPlayEvent(std::string name) : name(std::move(name)) {}

    std::string name;
};

} // namespace KV::EVENT
