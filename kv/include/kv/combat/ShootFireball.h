// Drops a fire ball on a point: it flies in from the offset launch point, passes
// through everything, and on landing damages the target unit wherever it stands.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

#include <cstdint>

namespace KV::EVENT {

struct ShootFireball : Event {
    ShootFireball(const KMFLOAT3& targetPosition, float flightTime, std::int32_t damage, Entity targetEntity, float offsetY,
                   float offsetX)
        : TargetPosition(targetPosition), FlightTime(flightTime), Damage(damage), TargetEntity(targetEntity),
          OffsetY(offsetY), OffsetX(offsetX) {}
    KMFLOAT3 TargetPosition; // the landing point
    float FlightTime;        // seconds from launch to landing
    std::int32_t Damage;
    Entity TargetEntity;     // the unit that takes the damage on landing
    float OffsetY;           // of the launch point from the landing point
    float OffsetX;
};

} // namespace KV::EVENT
