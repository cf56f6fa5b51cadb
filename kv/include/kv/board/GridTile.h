// One tile of a level's board as saved in its scene: the tile's column and row
// and its path-search state, which PathfindingSystem mirrors from the board
// graph. A spawner is the tile entity of its cell with a spawner record added.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <cstdint>
#include <string_view>

namespace KV::COMPONENT {

struct GridTile final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::GridTile";

    GridTile() = default;

    // {"X", "Y", "PathfindingType", "FractionType", "TerrainType",
    //  "SpecialType", "Clearance", "GridWeight"}: the order saved files have
    // always had, not the field order. Byte values keep their low 8 bits.
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    std::int32_t X = 0; // column, growing with world x
    std::int32_t Y = 0; // row, growing with world y
    // Side of the passable square anchored at the tile, as the graph computes it.
    std::uint8_t Clearance = 0;
    // Cost factor of entering the tile.
    std::uint8_t GridWeight = 0;
    std::uint8_t PathfindingType = 0; // KV::PathfindingType
    std::uint8_t FractionType = 0;    // KV::FractionType of the unit on it
    std::uint8_t TerrainType = 0;     // KV::TerrainType
    std::uint8_t SpecialType = 0;     // KV::SpecialType
};

} // namespace KV::COMPONENT
