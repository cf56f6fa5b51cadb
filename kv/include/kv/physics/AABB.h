// An axis-aligned box shape, centred on the Transform position plus the offset
// in x and y. The Transform's rotation and scale never act on it.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"

#include <string_view>

namespace KV::COMPONENT {

struct AABB final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::AABB";

    AABB() = default;
    AABB(float halfWidth, float halfHeight, const KMFLOAT3& offset)
        : HalfWidth(halfWidth), HalfHeight(halfHeight), PositionOffset(offset) {}

    // {"HalfWidth", "HalfHeight", "PositionOffset"}
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    float HalfWidth = 0.0f;
    float HalfHeight = 0.0f;
    // Its z is not used.
    KMFLOAT3 PositionOffset{0.0f, 0.0f, 0.0f};
};

} // namespace KV::COMPONENT
