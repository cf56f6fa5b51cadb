// A timed linear force. It lives on an entity of its own (a force holder) and
// acts on the mover whose entity slot is EntityID; the holder is destroyed
// once the force's age reaches its life time.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"

#include <cstdint>
#include <string_view>

namespace KV::COMPONENT {

struct LForce final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::LForce";

    // {"LinearForce", "EntityID", "TotalLifeTime", "age"}
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    KMFLOAT3 LinearForce{0.0f, 0.0f, 0.0f};
    // The target's 1-based slot index (the low half of its id); the generation is
    // not kept, so a force outlives its target into whatever takes the slot.
    std::uint32_t EntityID = 0;
    float TotalLifeTime = 0.0f; // seconds
    float age = 0.0f;           // seconds
};

} // namespace KV::COMPONENT
