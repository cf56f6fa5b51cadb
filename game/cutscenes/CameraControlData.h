// The bounds within which the player may pan a camera with the middle mouse
// button: the view may not reach left of Min.x, below Min.y, right of Max.x
// or above Max.y. Speed is kept, saved and shown; the pan does not read it.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"

#include <string_view>

struct CameraControlData final : public KV::IComponentData {
    static constexpr std::string_view TypeName = "struct CameraControlData";

    // {"Min": {"X", "Y", "Z"}, "Max": {"X", "Y", "Z"}, "Speed"}. A missing or
    // mistyped member is reported on one line and reads as 0 (Speed as 1).
    void Serialize(KV::PrettyWriter& writer) const override;
    void Deserialize(const KV::JsonValue& value) override;

    KV::KMFLOAT3 Min{0.0f, 0.0f, 0.0f};
    KV::KMFLOAT3 Max{0.0f, 0.0f, 0.0f};
    float Speed = 0.0f;
};
