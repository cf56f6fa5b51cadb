// The dead zone of the camera follow: distances from the camera's position
// towards negative x and y (Minimum) and positive x and y (Maximum) within
// which the followed units may move without the camera gliding after them.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"

#include <string_view>

struct CameraPanner final : public KV::IComponentData {
    static constexpr std::string_view TypeName = "struct CameraPanner";

    // {"Minimum": {"X", "Y", "Z"}, "Maximum": {"X", "Y", "Z"}}. A missing or
    // mistyped member is reported on one line and reads as 0.
    void Serialize(KV::PrettyWriter& writer) const override;
    void Deserialize(const KV::JsonValue& value) override;

    KV::KMFLOAT3 Minimum{0.0f, 0.0f, 0.0f};
    KV::KMFLOAT3 Maximum{0.0f, 0.0f, 0.0f};
};
