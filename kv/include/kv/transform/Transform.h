// The local placement of an entity: written by game and engine systems, composed
// into world matrices by TransformSystem. For an attached entity it is relative
// to the parent. The only transform record saved in scene files.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"

#include <string_view>

namespace KV::COMPONENT {

struct Transform final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::Transform";

    Transform() = default;
    Transform(const KMFLOAT3& position_, const KMFLOAT3& rotation_, const KMFLOAT3& scale_)
        : position(position_), rotation(rotation_), scale(scale_) {}

    // {"position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z]}
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    // World units; every matrix built from it mirrors x. z orders drawing.
    KMFLOAT3 position{0.0f, 0.0f, 0.0f};
    // Euler angles: the matrices take them as radians, the renderer as degrees.
    KMFLOAT3 rotation{0.0f, 0.0f, 0.0f};
    KMFLOAT3 scale{1.0f, 1.0f, 1.0f};
};

} // namespace KV::COMPONENT
