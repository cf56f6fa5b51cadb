// The projectile system's copy of one collision the physics reported, kept
// until the system's next update.
#pragma once

#include "kv/ecs/Entity.h"

#include <cstdint>

namespace KV {

struct ProjectileCollision {
    Entity EntityA;
    Entity EntityB;
    std::int32_t LayerA = 0;
    std::int32_t LayerB = 0;
    bool StaticA = false;
    bool StaticB = false;
};

} // namespace KV
