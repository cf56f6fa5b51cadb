// A bounding circle, centred on the Transform position plus the offset in x and
// y (z is the Transform's). Circles measure their distance over x, y and z.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"

#include <string_view>

namespace KV::COMPONENT {

struct BC final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::BC";

    // {"Radius", "PositionOffset"}
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    float Radius = 0.0f;
    KMFLOAT3 PositionOffset{0.0f, 0.0f, 0.0f};
};

} // namespace KV::COMPONENT
