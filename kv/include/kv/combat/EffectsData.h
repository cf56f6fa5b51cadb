// The state of one visual effect: how long it lives, how long it has lived,
// and how the effects system moves it, either glued to another entity at an
// offset or drifting, growing and turning at fixed rates per second. Not saved
// in scene files; the editor shows it as "Effects Data".
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"
#include "kv/ecs/Entity.h"

#include <string_view>

namespace KV::COMPONENT {

struct EffectsData : IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::EffectsData";

    float LifeTime = 0.0f;        // seconds
    float CurrentLife = 0.0f;     // seconds lived so far
    bool IsDead = false;          // removal queued: neither aged nor moved again
    bool UpdateTransform = false; // false: the update never moves it
    bool FollowingTarget = false;
    Entity Target{};
    KMFLOAT3 Offset{0.0f, 0.0f, 0.0f};    // from the followed entity's position
    KMFLOAT3 Direction{0.0f, 0.0f, 0.0f}; // units per second, when not following
    KMFLOAT3 Scale{0.0f, 0.0f, 0.0f};     // Transform scale per second, when not following
    KMFLOAT3 Rotation{0.0f, 0.0f, 0.0f};  // degrees per second, when not following
};

} // namespace KV::COMPONENT
