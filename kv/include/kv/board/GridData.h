// Where a unit or terrain tile stands on the board.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <cstdint>
#include <string_view>

namespace KV::COMPONENT {

struct GridData final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::GridData";

    GridData() = default;
    GridData(std::int32_t x, std::int32_t y, float xOffset, float yOffset)
        : XPos(x), YPos(y), XOffset(xOffset), YOffset(yOffset), Clearance(1) {}

    // {"XPos", "YPos", "XOffset", "YOffset", "Clearance"}
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    std::int32_t XPos = 0; // column
    std::int32_t YPos = 0; // row
    // World units: the unit stands at its tile's centre plus this offset.
    float XOffset = 0.0f;
    float YOffset = 0.0f;
    // The clearance a path of this unit needs of every tile it enters.
    std::int32_t Clearance = 0;
};

} // namespace KV::COMPONENT
