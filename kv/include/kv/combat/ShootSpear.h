// The boss's spear rain: one aimed spear like a fire ball, then five to nine
// stray spears around it that damage nobody.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

#include <cstdint>

namespace KV::EVENT {

struct ShootSpear : Event {
    ShootSpear(const KMFLOAT3& targetPosition, float flightTime, std::int32_t damage, Entity targetEntity, float offsetY,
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
