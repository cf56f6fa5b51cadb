// How long a unit's steps and attacks last.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <cstdint>
#include <string_view>

namespace KV::COMPONENT {

struct Movement final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::Movement";

    // Seconds per animation frame of the unit sheets.
    static constexpr float kFrameTime = 0.125f;

    Movement() = default;
    Movement(std::int32_t moveFrames, std::int32_t attackFrames)
        : MovementSpeed(static_cast<float>(moveFrames) * kFrameTime),
          AttackSpeed(static_cast<float>(attackFrames) * kFrameTime), Base_speed(1.0f), Speed(1.0f),
          SpeedChangeTimer(0.0f), ElapsedTime(0.0f), HasChangedAnimationTime(false) {}

    // {"MovementSpeed", "AttackSpeed", "Base_speed", "Speed"}: the state of a
    // temporary speed change is not saved.
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    float MovementSpeed = 0.0f; // seconds per tile step at Speed 1
    float AttackSpeed = 0.0f;   // seconds per attack at Speed 1
    float Base_speed = 0.0f;    // the normal Speed, restored after a change
    float Speed = 0.0f;         // duration multiplier: greater is slower
    // Seconds a temporary change lasts; -1 once Speed was restored.
    float SpeedChangeTimer = 0.0f;
    float ElapsedTime = 0.0f;
    bool HasChangedAnimationTime = false;
};

} // namespace KV::COMPONENT
