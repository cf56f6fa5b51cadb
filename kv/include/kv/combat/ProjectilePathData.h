// The flight of a projectile: how long it has flown and how long it may. The
// body flies the straight line of its velocity; the path points are kept for
// the record only.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace KV::COMPONENT {

struct ProjectilePathData : IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::ProjectilePathData";

    std::array<KMFLOAT3, 10> Path{};
    std::int32_t PathIndex = 0;
    float Elapsed = 0.0f;  // seconds since launch
    float LifeTime = 0.0f; // seconds; the projectile ends by time-out when Elapsed reaches it
    bool Active = false;   // false once the projectile has ended
};

} // namespace KV::COMPONENT
