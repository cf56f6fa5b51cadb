// The motion state of a moving body.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"

#include <string_view>

namespace KV::COMPONENT {

struct Metrics final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::Metrics";

    Metrics() = default;
    explicit Metrics(const KMFLOAT3& velocity) : Velocity(velocity) {}

    // {"TotalForce", "Acceleration", "Velocity"}
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    // Sum of the live forces of the current step; rebuilt every step.
    KMFLOAT3 TotalForce{0.0f, 0.0f, 0.0f};
    // TotalForce / Mass of the current step.
    KMFLOAT3 Acceleration{0.0f, 0.0f, 0.0f};
    // World units per second of scaled game time.
    KMFLOAT3 Velocity{0.0f, 0.0f, 0.0f};
};

} // namespace KV::COMPONENT
