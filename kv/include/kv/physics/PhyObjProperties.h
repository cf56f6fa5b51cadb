// The material of a physics body.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <cstdint>
#include <string_view>

namespace KV::COMPONENT {

struct PhyObjProperties final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::PhyObjProperties";

    PhyObjProperties() = default;
    PhyObjProperties(float mass, float restitution, std::int32_t layer, bool resolve)
        : Mass(mass), Restitution(restitution), Layer(layer), ResolveCollisiion(resolve) {}

    // {"Mass", "Restitution", "Layer", "ResolveCollisiion"}
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    // 0 makes the body immovable in collisions and unmoved by forces.
    float Mass = 0.0f;
    // A collision uses the smaller of the two bodies' values.
    float Restitution = 0.0f;
    // Bodies meet when either layer is 0 or both are equal.
    std::int32_t Layer = 0;
    // False: the body still reports contacts but the response leaves it alone.
    bool ResolveCollisiion = false;
};

} // namespace KV::COMPONENT
