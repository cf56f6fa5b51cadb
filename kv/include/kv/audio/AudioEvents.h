// Requests to the sound system: play an effect once, or change the background song.
#pragma once

#include <string>
#include <utility>

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"
#include "kv/ecs/SceneEvents.h" // SongPlayEvent, which scenes publish too

namespace KV::EVENT {

struct SFXPlayEvent : public Event {
    SFXPlayEvent(std::string name, Entity entity) : entity(entity), name(std::move(name)) {}

    Entity entity; // the entity the sound belongs to; the invalid id when none
    std::string name;
};

} // namespace KV::EVENT
