// The run-time model of a level's board: one node per tile of the width x
// height rectangle, built from the level's tile records, and the path search
// over it. Column 0 is the left column, row 0 the bottom row.
//
// Nodes live in one array in (column, row) order, allocated by Build and kept
// until the next Build or Clear, so node references stay valid in between.
// Lookups never add nodes: a tile outside the board (or any tile while the
// graph is empty) is answered with a scratch node, blocked and without
// neighbours, that is reset on every such lookup.
#pragma once

#include "kv/board/BoardNode.h"
#include "kv/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace KV {

namespace COMPONENT {
struct GridTile;
struct PathfindingBoard;
} // namespace COMPONENT

// (column, row)
using TileIndex = std::pair<std::int32_t, std::int32_t>;
// The world centre of one tile of a path.
using PathPoint = KMFLOAT2;

class BoardGraph {
public:
    // Largest number of tiles a board may have; larger boards are refused.
    static constexpr std::int64_t kMaxTiles = 1 << 20;
    // TileToWorld of a tile outside the board.
    static constexpr float kOutside = -1000000.0f;

    BoardGraph() = default;
    ~BoardGraph() = default;
    // Nodes refer to each other by address.
    BoardGraph(const BoardGraph&) = delete;
    BoardGraph& operator=(const BoardGraph&) = delete;

    // Stores the board's size and centre and makes one node per cell, from the
    // tile record of its cell (the last one when several name it). A cell that
    // no record names gets a blocked node; records outside the board are left
    // out. Then links neighbours and computes clearance. The dirty flag is left
    // as it is. A board with a size of zero or less, or more than kMaxTiles
    // tiles, builds no node and leaves every size 0; both are reported on one
    // line (a refusal once until a board is built again).
    void Build(const COMPONENT::PathfindingBoard& board, float centreX, float centreY,
               const std::vector<COMPONENT::GridTile>& tiles);
    // Recomputes every node's Clearance from the PathfindingType values.
    void RefreshClearance();
    // Removes every node; sizes, centre and dirty flag stay.
    void Clear();
    bool IsBuilt() const { return !nodes.empty(); }
    std::size_t GetNodeCount() const { return nodes.size(); }
    // Copies of the nodes by (column, row); their neighbour references still
    // point at this graph's nodes.
    std::map<TileIndex, BoardNode> GetNodes() const;

    // The node of the tile, or the scratch node (see above).
    BoardNode& GetTile(std::int32_t column, std::int32_t row);
    // The node under the point (column int(x + halfX) / tile width, and so on;
    // a point on the right or top edge belongs to the last column or row).
    BoardNode& GetTileAtWorld(float x, float y);
    // The node of the tile, or null outside the board.
    const BoardNode* FindTile(std::int32_t column, std::int32_t row) const;

    // The writers below return false and change nothing outside the board;
    // otherwise they raise the dirty flag.
    // A unit of the fraction (2: nobody) stands on the tile.
    bool SetOccupant(std::int32_t column, std::int32_t row, std::uint8_t fraction, std::uint8_t clearance);
    // Terrain 0 and 5 block the tile; a unit standing on it keeps it blocked.
    bool SetTerrain(std::int32_t column, std::int32_t row, std::uint8_t terrainType, std::uint8_t gridWeight,
                    std::uint8_t clearance);
    bool SetTile(std::int32_t column, std::int32_t row, std::uint8_t gridWeight, std::uint8_t pathfindingType,
                 std::uint8_t fractionType, std::uint8_t terrainType, std::uint8_t specialType,
                 std::uint8_t clearance);
    bool SetTileAtWorld(float x, float y, std::uint8_t gridWeight, std::uint8_t pathfindingType,
                        std::uint8_t fractionType, std::uint8_t terrainType, std::uint8_t specialType,
                        std::uint8_t clearance);

    // Inside the board, passable, empty terrain and nobody on it.
    bool IsFreeEmptyTile(std::int32_t column, std::int32_t row) const;
    // Every node back to weight 1, clearance 1, passable, nobody, empty
    // terrain, no special role; the dirty flag is left as it is.
    void ResetNodes();
    // Gives each record the state bytes of the node of its (X, Y). False, with
    // nothing changed, when the counts of records and nodes differ; a record
    // that names no node is left as it is.
    bool CopyToTiles(std::vector<COMPONENT::GridTile>& tiles) const;

    bool IsDirty() const { return dirty; }
    void ClearDirty() { dirty = false; }

    std::int32_t GetWidth() const { return width; }
    std::int32_t GetHeight() const { return height; }
    // (tile width, tile height, 1)
    KMFLOAT3 GetTileSize() const;

    // The tile under a point of the board, (-1, -1) outside it. The board is
    // taken as centred on the world origin; a point on the right or top edge
    // belongs to the last column or row.
    TileIndex WorldToTile(float x, float y) const;
    // The centre of a tile, relative to the world origin as WorldToTile;
    // (kOutside, kOutside) for a tile outside the board.
    KMFLOAT2 TileToWorld(std::int32_t column, std::int32_t row) const;

    // The tile's neighbours whose FractionType is the fraction, in link order.
    std::vector<TileIndex> GetNeighboursOfFraction(std::uint8_t fraction, std::int32_t column, std::int32_t row) const;
    std::uint64_t CountNeighboursOfFraction(std::uint8_t fraction, std::int32_t column, std::int32_t row) const;
    // The passable neighbour of tile B nearest to the centre of tile A (the
    // earlier in link order on a tie), (-1, -1) when there is none.
    TileIndex FindClosestFreeNeighbour(std::int32_t columnA, std::int32_t rowA, std::int32_t columnB,
                                       std::int32_t rowB) const;

    // The cheapest path from the start tile to the goal tile, both included;
    // empty when there is none, when start and goal are the same tile, or when
    // either lies outside the board. A step onto a tile costs its GridWeight
    // times the squared distance between the centres; only passable tiles of at
    // least the required clearance are entered (the start is never tested).
    // Among equally cheap paths the search settles tiles in (column, row)
    // order, so the same board always gives the same path.
    std::vector<PathPoint> FindPath(std::int32_t startColumn, std::int32_t startRow, std::int32_t goalColumn,
                                    std::int32_t goalRow, std::int32_t requiredClearance);
    // FindPath between the tiles under two points, found by truncation as in
    // GetTileAtWorld, without a test that the points lie on the board.
    std::vector<PathPoint> FindPathWorld(float startX, float startY, float goalX, float goalY,
                                         std::int32_t requiredClearance);

private:
    // (cost, node index), the cheapest first and, on equal cost, the lower
    // index, which is (column, row) order.
    using FrontierEntry = std::pair<float, std::int32_t>;

    bool IsInside(std::int32_t column, std::int32_t row) const;
    std::int32_t IndexOf(std::int32_t column, std::int32_t row) const { return column * height + row; }
    BoardNode* Find(std::int32_t column, std::int32_t row);
    KMFLOAT2 CentreOf(std::int32_t column, std::int32_t row) const;
    // Column (row) of a world coordinate by truncation; false when it cannot be
    // computed (no tile size, or a coordinate beyond any integer).
    bool ColumnAt(float x, std::int32_t& column) const;
    bool RowAt(float y, std::int32_t& row) const;
    BoardNode& Scratch(std::int32_t column, std::int32_t row);
    void LinkNeighbours();
    // Relaxes the links of one settled node.
    void ExpandNode(std::int32_t current, std::int32_t requiredClearance);

    std::vector<BoardNode> nodes; // column * height + row
    BoardNode scratch;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t tileWidth = 0;
    std::int32_t tileHeight = 0;
    float centreX = 0.0f;
    float centreY = 0.0f;
    float halfX = 0.0f;
    float halfY = 0.0f;
    bool dirty = false;
    // The last Build was refused and said so.
    bool refusalReported = false;

    // Working storage of the clearance pass and the path search, kept so that
    // repeated calls reuse it.
    std::vector<std::int32_t> squares;
    std::vector<float> cost;
    std::vector<std::uint8_t> hasCost;
    std::vector<std::int32_t> cameFrom; // -1: reached from nowhere
    std::vector<FrontierEntry> frontier;
};

} // namespace KV
