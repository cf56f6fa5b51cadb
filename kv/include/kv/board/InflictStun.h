// Asks the board to freeze a unit for a while, from its next update on.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

namespace KV::EVENT {

struct InflictStun : Event {
    InflictStun(Entity target_, float duration_) : target(target_), duration(duration_) {}
    Entity target;
    float duration; // seconds
};

} // namespace KV::EVENT
