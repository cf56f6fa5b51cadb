// A floating text's motion and life: it moves at Direction units per second
// and goes once it has lived longer than LifeTime. Saved in scene files:
// {"Direction": [x, y, z], "LifeTime", "CurrentLife", "isDead"}.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"

#include <string_view>

namespace KV::COMPONENT {

struct DamageUIData : IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::DamageUIData";

    DamageUIData() = default;
    DamageUIData(float lifeTime, const KMFLOAT3& direction) : LifeTime(lifeTime), Direction(direction) {}

    void Serialize(PrettyWriter& writer) const override;
    // A member that is missing, of the wrong kind or not a finite float keeps
    // the value it had (the prototype's, in a scene); all of them are reported
    // on one line. Only "isDead": true changes the flag.
    void Deserialize(const JsonValue& value) override;

    float LifeTime = 0.0f;    // seconds
    float CurrentLife = 0.0f; // seconds lived so far
    KMFLOAT3 Direction{0.0f, 0.0f, 0.0f}; // units per second
    bool isDead = false;      // removal queued: neither aged nor moved again
};

} // namespace KV::COMPONENT
