// A short visual effect glued to an entity at a fixed offset.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

#include <cstdint>

namespace KV::EVENT {

struct EffectsFollowEvent : Event {
    EffectsFollowEvent(std::uint8_t effectId, std::uint8_t variant, const KMFLOAT3& position, float lifeTime,
                       const KMFLOAT3& offset, const KMFLOAT3& scale, const KMFLOAT3& rotation, Entity target)
        : EffectID(effectId), Variant(variant), Position(position), LifeTime(lifeTime), Offset(offset), Scale(scale),
          Rotation(rotation), Target(target) {}
    std::uint8_t EffectID;
    std::uint8_t Variant;
    KMFLOAT3 Position; // until the effect's first update
    float LifeTime;    // seconds
    KMFLOAT3 Offset;   // from the followed entity's position
    KMFLOAT3 Scale;
    KMFLOAT3 Rotation; // degrees
    Entity Target;
};

} // namespace KV::EVENT
