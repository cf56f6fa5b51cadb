// Asks the board to give health to a unit (up to its base health) at the start
// of its next update.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

#include <cstdint>

namespace KV::EVENT {

struct InflictHeal : Event {
    InflictHeal(Entity target_, std::int32_t amount_) : target(target_), amount(amount_) {}
    Entity target;
    std::int32_t amount;
};

} // namespace KV::EVENT
