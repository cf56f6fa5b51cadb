// One tile of the board graph: its grid position, its world centre, the six
// state bytes of its tile record and links to its 4-neighbours.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace KV {

struct BoardNode {
    BoardNode() = default;
    BoardNode(std::int32_t column, std::int32_t row, float centreX, float centreY, std::uint8_t gridWeight,
              std::uint8_t clearance, std::uint8_t pathfindingType, std::uint8_t fractionType,
              std::uint8_t terrainType, std::uint8_t specialType)
        : worldX(centreX), worldY(centreY), x(column), y(row), GridWeight(gridWeight), Clearance(clearance),
          PathfindingType(pathfindingType), FractionType(fractionType), TerrainType(terrainType),
          SpecialType(specialType) {}

    // The linked neighbours in link order: left, up (row + 1), down (row - 1),
    // right. Copying a node copies these references, not the nodes.
    std::span<BoardNode* const> GetNeighbours() const { return {neighbours.data(), neighbourCount}; }
    void ClearNeighbours() { neighbourCount = 0; }
    void AddNeighbour(BoardNode* node) { neighbours[neighbourCount++] = node; }

    float worldX = 0.0f; // world centre of the tile
    float worldY = 0.0f;
    std::int32_t x = 0; // column, 0 at the left
    std::int32_t y = 0; // row, 0 at the bottom
    // Cost factor of stepping onto the tile.
    std::uint8_t GridWeight = 0;
    // Side of the largest passable square with the tile as its top-left corner
    // that fits on the board; 1 for blocked tiles.
    std::uint8_t Clearance = 0;
    // 0 passable, anything else blocks the tile.
    std::uint8_t PathfindingType = 0;
    std::uint8_t FractionType = 0; // who stands on the tile; 2 nobody
    std::uint8_t TerrainType = 0;
    // Carried from and back to the tile record; nothing here reads it.
    std::uint8_t SpecialType = 0;
    // False after a build; kept for the record, nothing reads it.
    bool reserved = false;

private:
    std::array<BoardNode*, 4> neighbours{};
    std::uint8_t neighbourCount = 0;
};

} // namespace KV
