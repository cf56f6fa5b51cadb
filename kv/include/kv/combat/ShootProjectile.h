// Launches an arrow (kind 1) or another straight shot from a point towards a
// point at 600 units per second; it ends on its first contact or after its
// life time.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/Event.h"

#include <cstdint>

namespace KV::EVENT {

struct ShootProjectile : Event {
    ShootProjectile(std::uint8_t kind, std::uint8_t arc, const KMFLOAT3& startPosition, const KMFLOAT3& targetPosition,
                    float lifeTime, std::int32_t layer, std::int32_t damage)
        : Kind(kind), Arc(arc), StartPosition(startPosition), TargetPosition(targetPosition), LifeTime(lifeTime),
          Layer(layer), Damage(damage) {}
    std::uint8_t Kind;   // becomes ProjectileStats::Kind; 1 also gives the arrow its sprite
    std::uint8_t Arc;    // 1 for the crossbow men's arrows; no effect on the flight
    KMFLOAT3 StartPosition;
    KMFLOAT3 TargetPosition;
    float LifeTime;      // seconds
    std::int32_t Layer;  // collision layer of the body
    std::int32_t Damage;
};

} // namespace KV::EVENT
