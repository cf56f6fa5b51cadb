// The board of a level: its size in tiles and the size of one tile in world
// units. The entity's Transform position x and y is the board centre.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <cstdint>
#include <string_view>

namespace KV::COMPONENT {

struct PathfindingBoard final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::PathfindingBoard";

    PathfindingBoard() = default;
    PathfindingBoard(std::int32_t width, std::int32_t height, std::int32_t tileWidth, std::int32_t tileHeight,
                     bool setUp = false)
        : NumOfTilesWidth(width), NumOfTilesHeight(height), TileWidth(tileWidth), TileHeight(tileHeight),
          isBoardSetUp(setUp) {}

    // {"NumOfTilesWidth", "NumOfTilesHeight", "TileWidth", "TileHeight", "isBoardSetUp"}
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    std::int32_t NumOfTilesWidth = 0;  // columns
    std::int32_t NumOfTilesHeight = 0; // rows
    std::int32_t TileWidth = 0;        // world units
    std::int32_t TileHeight = 0;
    // False asks PathfindingSystem to build the graph afresh on its next update;
    // it sets the flag once it has.
    bool isBoardSetUp = false;
};

} // namespace KV::COMPONENT
