// Asks the board to take health from a unit at the start of its next update.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

#include <cstdint>

namespace KV::EVENT {

struct InflictDamage : Event {
    InflictDamage(Entity target_, std::int32_t amount_) : target(target_), amount(amount_) {}
    Entity target;
    std::int32_t amount; // taken as it is: a negative amount heals without a cap
};

} // namespace KV::EVENT
