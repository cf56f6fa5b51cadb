// A short visual effect at a place, optionally drifting, growing and turning
// at fixed rates. Published by the board, unit actions, projectiles and cards;
// played by the effects system.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/Event.h"

#include <cstdint>

namespace KV::EVENT {

struct EffectsEvent : Event {
    EffectsEvent(std::uint8_t effectId, std::uint8_t variant, const KMFLOAT3& position, float lifeTime,
                 const KMFLOAT3& scale, const KMFLOAT3& direction = {0.0f, 0.0f, 0.0f},
                 const KMFLOAT3& scaleSpeed = {0.0f, 0.0f, 0.0f}, const KMFLOAT3& rotationSpeed = {0.0f, 0.0f, 0.0f})
        : EffectID(effectId), Variant(variant), Position(position), LifeTime(lifeTime), Scale(scale),
          Direction(direction), ScaleSpeed(scaleSpeed), RotationSpeed(rotationSpeed) {}
    std::uint8_t EffectID;  // 0 to 18
    std::uint8_t Variant;   // a facing (0 up, 1 down, 2 left, 3 right) or 4; may mirror the clip
    KMFLOAT3 Position;
    float LifeTime;         // seconds
    KMFLOAT3 Scale;
    KMFLOAT3 Direction;     // units per second
    KMFLOAT3 ScaleSpeed;    // scale per second
    KMFLOAT3 RotationSpeed; // degrees per second
};

} // namespace KV::EVENT
