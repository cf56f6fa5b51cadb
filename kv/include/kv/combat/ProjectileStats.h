// What a projectile does when it ends: its damage, its kind (0 fire ball,
// 1 arrow, 2 spear) and, for fire balls and aimed spears, the unit that takes
// the damage on landing.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"
#include "kv/ecs/Entity.h"

#include <cstdint>
#include <string_view>

namespace KV::COMPONENT {

struct ProjectileStats : IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::ProjectileStats";

    static constexpr std::uint8_t FireBall = 0;
    static constexpr std::uint8_t Arrow = 1;
    static constexpr std::uint8_t Spear = 2;

    std::int32_t Damage = 0;
    KMFLOAT3 Scale{0.0f, 0.0f, 0.0f}; // the Transform scale at launch
    std::uint8_t Kind = 0;
    Entity Target{}; // the invalid id for arrows and stray spears
};

} // namespace KV::COMPONENT
