// A constant-velocity move of a mover for a given time: while live it sets the
// body's velocity every step, then stops the body and is removed.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"

#include <string_view>

namespace KV::COMPONENT {

struct ConstForce final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::ConstForce";

    ConstForce() = default;
    // Covers the way from `from` to `to` in `time` seconds. A time of 0 (or one
    // that is not a positive number) makes no move: the velocity is zero and
    // the move ends in its first step.
    ConstForce(const KMFLOAT3& from, const KMFLOAT3& to, float time);

    // {"LinearForce", "TotalLifeTime", "age", "active"}
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    // A velocity, despite its name (world units per second).
    KMFLOAT3 LinearForce{0.0f, 0.0f, 0.0f};
    float TotalLifeTime = 0.0f; // seconds
    float age = 0.0f;           // seconds, advanced only while active
    // False holds the body's velocity at 0 every step.
    bool active = false;
};

} // namespace KV::COMPONENT
