// The world placement TransformSystem derives from an entity's Transform and its
// ancestors: what the camera, drawing and picking read.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"

#include <string_view>

namespace KV::COMPONENT {

struct WorldTransform final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::WorldTransform";

    WorldTransform() = default;
    WorldTransform(const KMFLOAT3& position_, const KMFLOAT3& rotation_, const KMFLOAT3& scale_)
        : position(position_), rotation(rotation_), scale(scale_) {}

    // All zero by default, the scale too: a fresh one is not a usable placement
    // until TransformSystem has composed it.
    KMFLOAT3 position{0.0f, 0.0f, 0.0f};
    KMFLOAT3 rotation{0.0f, 0.0f, 0.0f};
    KMFLOAT3 scale{0.0f, 0.0f, 0.0f};
};

} // namespace KV::COMPONENT
