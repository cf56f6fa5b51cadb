/*
 * Keeps the board as a flat vector of nodes, one per cell and indexed through IndexOf. Build fills
 * it from the board size and tile records, then links each node to its up-to-four side neighbours
 * and derives clearance. Lookups, world/tile conversions and setters all go through Find's bounds
 * check. An off-board request gets a single blocked scratch node or a failure value. FindPath runs
 * a cheapest-first search over the neighbour links, reusing member buffers (cost, hasCost,
 * cameFrom, frontier) on each call. The setters only raise dirty; they do not relink nodes or
 * recompute clearance.
 */
#include "kv/board/BoardGraph.h"

#include "kv/board/GridTile.h"
#include "kv/board/PathfindingBoard.h"
#include "kv/board/UnitTypes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>

namespace KV {

namespace {

constexpr std::uint8_t kPassable = ToByte(PathfindingType::Passable);
constexpr std::uint8_t kBlocked = ToByte(PathfindingType::Unpassable);
constexpr std::uint8_t kNobody = ToByte(FractionType::NoFraction);

// A cell that no tile record names: blocked, nobody on it.
void MakeUnrecorded(BoardNode& node, std::int32_t column, std::int32_t row, KMFLOAT2 centre) {
    node = BoardNode(column, row, centre.x, centre.y, 1, 1, kBlocked, kNobody, ToByte(TerrainType::Unpassable),
                     ToByte(SpecialType::None));
}

// int() of a float, false when the value lies beyond any 32-bit integer.
bool Truncate(float value, std::int32_t& out) {
    // The range test is negated so that NaN, for which both comparisons are false, is refused too.
    // 2147483648.0f is exactly 2^31, so every accepted value truncates into int32 without
    // overflow.
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

} // namespace

void BoardGraph::Build(const COMPONENT::PathfindingBoard& board, float cx, float cy,
                       const std::vector<COMPONENT::GridTile>& tiles) {
    width = board.NumOfTilesWidth;
    height = board.NumOfTilesHeight;
    tileWidth = board.TileWidth;
    tileHeight = board.TileHeight;
    centreX = cx;
    centreY = cy;
    // The product is taken in 64 bits so width × tileWidth cannot overflow before the halving. For
    // example, 10 tiles of 32 give halfX = 160.
    halfX = static_cast<float>(std::int64_t{width} * tileWidth) * 0.5f;
    halfY = static_cast<float>(std::int64_t{height} * tileHeight) * 0.5f;
    nodes.clear();

    // The tile count is also multiplied in 64 bits, so the kMaxTiles test itself cannot overflow.
    if (width <= 0 || height <= 0 || tileWidth <= 0 || tileHeight <= 0 ||
        std::int64_t{width} * height > kMaxTiles) {
        // The system retries an empty graph every update: one line per board.
        if (!refusalReported)
            std::cout << "BoardGraph: a board of " << width << " x " << height << " tiles of " << tileWidth << " x "
                      << tileHeight << " cannot be built; the graph stays empty\n";
        refusalReported = true;
        // Nothing lies on a board that was refused.
        width = height = tileWidth = tileHeight = 0;
        // With zero sizes, IsInside is false everywhere and ColumnAt/RowAt fail on tileWidth <= 0,
        // so every lookup misses.
        halfX = halfY = 0.0f;
        return;
    }

    // Cleared on success, so a board refused later is reported again.
    refusalReported = false;
    // Every cell starts as an unrecorded, blocked node, so cells without a tile record stay
    // impassable.
    nodes.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int32_t column = 0; column < width; ++column)
        for (std::int32_t row = 0; row < height; ++row)
            MakeUnrecorded(nodes[static_cast<std::size_t>(IndexOf(column, row))], column, row, CentreOf(column, row));

    std::size_t outside = 0;
    for (const COMPONENT::GridTile& tile : tiles) {
        // Find bounds-checks the record's own coordinates. If two records name the same cell, the
        // later one overwrites the earlier.
        BoardNode* node = Find(tile.X, tile.Y);
        if (node == nullptr) {
            ++outside;
            continue;
        }
        const KMFLOAT2 centre = CentreOf(tile.X, tile.Y);
        *node = BoardNode(tile.X, tile.Y, centre.x, centre.y, tile.GridWeight, tile.Clearance, tile.PathfindingType,
                          tile.FractionType, tile.TerrainType, tile.SpecialType);
    }
    if (outside > 0)
        std::cout << "BoardGraph: " << outside << " tile record(s) outside the " << width << " x " << height
                  << " board left out\n";

    // Neighbours are pointers into nodes, so they are linked only after the vector has its final
    // size.
    LinkNeighbours();
    RefreshClearance();
}

KMFLOAT2 BoardGraph::CentreOf(std::int32_t column, std::int32_t row) const {
    // Summed in this order in single precision; the integer halves make an odd
    // board's centres sit half a unit off its half extents, as saved boards
    // have always had them.
    const float left = centreX - static_cast<float>((std::int64_t{width} * tileWidth) / 2);
    const float bottom = centreY - static_cast<float>((std::int64_t{height} * tileHeight) / 2);
    const float x = static_cast<float>(std::int64_t{column} * tileWidth) + left + static_cast<float>(tileWidth / 2);
    const float y = static_cast<float>(std::int64_t{row} * tileHeight) + bottom + static_cast<float>(tileHeight / 2);
    return {x, y};
}

void BoardGraph::LinkNeighbours() {
    for (std::int32_t row = 0; row < height; ++row) {
        for (std::int32_t column = 0; column < width; ++column) {
            BoardNode& node = nodes[static_cast<std::size_t>(IndexOf(column, row))];
            // Clearing first lets this run again on a built graph without duplicating links.
            node.ClearNeighbours();
            // Neighbours are added in the order left, row + 1, row - 1, right.
            // FindClosestFreeNeighbour keeps the first of equally near tiles, so this order
            // decides its ties.
            if (column > 0)
                node.AddNeighbour(Find(column - 1, row));
            if (row != height - 1)
                node.AddNeighbour(Find(column, row + 1));
            if (row > 0)
                node.AddNeighbour(Find(column, row - 1));
            if (column != width - 1)
                node.AddNeighbour(Find(column + 1, row));
        }
    }
}

void BoardGraph::RefreshClearance() {
    if (nodes.empty())
        return;
    // squares(j, i): side of the largest square of passable tiles with (j, i)
    // as its top-left corner, reaching toward higher columns and lower rows;
    // 0 for a blocked tile or a cell off the board. It grows by one over the
    // smallest of its right, lower and lower-right neighbours' squares.
    squares.assign(nodes.size(), 0);
    // Only the high-column and low-row sides need a bound here, because the loops never ask for
    // any other cell off the board.
    const auto at = [this](std::int32_t column, std::int32_t row) {
        if (column >= width || row < 0)
            return 0;
        return squares[static_cast<std::size_t>(IndexOf(column, row))];
    };
    for (std::int32_t row = 0; row < height; ++row) {
        // Rows run upward and columns run from the right, so the three cells read for each cell
        // are already final. For example, neighbours holding 2, 3 and 2 give 1 + 2 = 3. Any
        // passable tile in row 0 gets 1.
        for (std::int32_t column = width - 1; column >= 0; --column) {
            const std::size_t index = static_cast<std::size_t>(IndexOf(column, row));
            BoardNode& node = nodes[index];
            if (node.PathfindingType != kPassable) {
                // A blocked tile gets clearance 1 but keeps square 0, so it still limits the
                // squares of passable tiles next to it.
                node.Clearance = 1;
                continue;
            }
            const std::int32_t side =
                1 + std::min({at(column + 1, row), at(column, row - 1), at(column + 1, row - 1)});
            squares[index] = side;
            // Stored in a byte: a square of 255 or more counts as 255.
            node.Clearance = static_cast<std::uint8_t>(std::min(side, 255));
        }
    }
}

// Only the nodes are dropped; the sizes stay. Find, FindTile and FindPath test nodes.empty(), so
// they all fail afterwards.
void BoardGraph::Clear() { nodes.clear(); }

std::map<TileIndex, BoardNode> BoardGraph::GetNodes() const {
    std::map<TileIndex, BoardNode> copies;
    for (const BoardNode& node : nodes)
        copies.emplace_hint(copies.end(), TileIndex{node.x, node.y}, node);
    return copies;
}

bool BoardGraph::IsInside(std::int32_t column, std::int32_t row) const {
    // With width or height 0, no cell is inside.
    return column >= 0 && column <= width - 1 && row >= 0 && row <= height - 1;
}

BoardNode* BoardGraph::Find(std::int32_t column, std::int32_t row) {
    if (nodes.empty() || !IsInside(column, row))
        return nullptr;
    return &nodes[static_cast<std::size_t>(IndexOf(column, row))];
}

const BoardNode* BoardGraph::FindTile(std::int32_t column, std::int32_t row) const {
    if (nodes.empty() || !IsInside(column, row))
        return nullptr;
    return &nodes[static_cast<std::size_t>(IndexOf(column, row))];
}

BoardNode& BoardGraph::Scratch(std::int32_t column, std::int32_t row) {
    // There is only one scratch node. Each call rebuilds it as a blocked, unrecorded cell, so a
    // reference from an earlier call changes, and writes to it never reach the grid.
    MakeUnrecorded(scratch, column, row, CentreOf(column, row));
    return scratch;
}

BoardNode& BoardGraph::GetTile(std::int32_t column, std::int32_t row) {
    BoardNode* node = Find(column, row);
    // GetTile never fails: an off-board cell yields the blocked scratch node.
    return node != nullptr ? *node : Scratch(column, row);
}

bool BoardGraph::ColumnAt(float x, std::int32_t& column) const {
    // The board is shifted so its left edge is 0, then the column is found by truncation. For
    // example, with halfX 160 and tileWidth 32, x = -150 gives 10 / 32 = 0.
    if (tileWidth <= 0 || !Truncate(halfX + x, column))
        return false;
    column /= tileWidth;
    // The test x <= halfX ensures that only a point exactly on the edge is moved. Points beyond it
    // keep column == width, which Find and IsInside then reject.
    if (column == width && x <= halfX)
        column = width - 1; // the right edge belongs to the last column
    return true;
}

bool BoardGraph::RowAt(float y, std::int32_t& row) const {
    if (tileHeight <= 0 || !Truncate(halfY + y, row))
        return false;
    row /= tileHeight;
    if (row == height && y <= halfY)
        row = height - 1; // the top edge belongs to the last row
    return true;
}

BoardNode& BoardGraph::GetTileAtWorld(float x, float y) {
    std::int32_t column = -1;
    std::int32_t row = -1;
    if (!ColumnAt(x, column) || !RowAt(y, row))
        return Scratch(-1, -1);
    return GetTile(column, row);
}

bool BoardGraph::SetOccupant(std::int32_t column, std::int32_t row, std::uint8_t fraction, std::uint8_t clearance) {
    BoardNode* node = Find(column, row);
    if (node == nullptr)
        return false;
    node->Clearance = clearance;
    // Passability here follows only the occupant: the terrain byte is not consulted.
    node->PathfindingType = fraction != kNobody ? kBlocked : kPassable;
    node->FractionType = fraction;
    // dirty records a change made since Build. Links and clearance are left as they were.
    dirty = true;
    return true;
}

bool BoardGraph::SetTerrain(std::int32_t column, std::int32_t row, std::uint8_t terrainType, std::uint8_t gridWeight,
                            std::uint8_t clearance) {
    BoardNode* node = Find(column, row);
    if (node == nullptr)
        return false;
    node->GridWeight = gridWeight;
    node->Clearance = clearance;
    const bool blocks =
        terrainType == ToByte(TerrainType::Unpassable) || terrainType == ToByte(TerrainType::TempUnpassable);
    node->PathfindingType = blocks ? kBlocked : kPassable;
    node->TerrainType = terrainType;
    if (node->FractionType != kNobody)
        node->PathfindingType = kBlocked; // a unit still stands there
    dirty = true;
    return true;
}

bool BoardGraph::SetTile(std::int32_t column, std::int32_t row, std::uint8_t gridWeight, std::uint8_t pathfindingType,
                         std::uint8_t fractionType, std::uint8_t terrainType, std::uint8_t specialType,
                         std::uint8_t clearance) {
    // Unlike SetOccupant and SetTerrain, this stores the bytes as given, with no check that
    // passability agrees with fraction or terrain.
    BoardNode* node = Find(column, row);
    if (node == nullptr)
        return false;
    node->GridWeight = gridWeight;
    node->PathfindingType = pathfindingType;
    node->FractionType = fractionType;
    node->TerrainType = terrainType;
    node->SpecialType = specialType;
    node->Clearance = clearance;
    dirty = true;
    return true;
}

bool BoardGraph::SetTileAtWorld(float x, float y, std::uint8_t gridWeight, std::uint8_t pathfindingType,
                                std::uint8_t fractionType, std::uint8_t terrainType, std::uint8_t specialType,
                                std::uint8_t clearance) {
    std::int32_t column = -1;
    std::int32_t row = -1;
    if (!ColumnAt(x, column) || !RowAt(y, row))
        return false;
    return SetTile(column, row, gridWeight, pathfindingType, fractionType, terrainType, specialType, clearance);
}

bool BoardGraph::IsFreeEmptyTile(std::int32_t column, std::int32_t row) const {
    const BoardNode* node = FindTile(column, row);
    // All three tests must hold: the tile is passable, its terrain is Empty and nobody stands on
    // it.
    return node != nullptr && node->PathfindingType == kPassable && node->TerrainType == ToByte(TerrainType::Empty) &&
           node->FractionType == kNobody;
}

void BoardGraph::ResetNodes() {
    // Coordinates, world centres and neighbour links are kept; only the contents return to open,
    // empty ground. dirty is not set.
    for (BoardNode& node : nodes) {
        node.GridWeight = 1;
        node.Clearance = 1;
        node.PathfindingType = kPassable;
        node.FractionType = kNobody;
        node.TerrainType = ToByte(TerrainType::Empty);
        node.SpecialType = ToByte(SpecialType::None);
    }
}

bool BoardGraph::CopyToTiles(std::vector<COMPONENT::GridTile>& tiles) const {
    // The size check is the only shape check. Tiles are then matched by their own X and Y, not by
    // position, and tiles off the board are skipped.
    if (tiles.size() != nodes.size())
        return false;
    for (COMPONENT::GridTile& tile : tiles) {
        const BoardNode* node = FindTile(tile.X, tile.Y);
        if (node == nullptr)
            continue;
        tile.Clearance = node->Clearance;
        tile.PathfindingType = node->PathfindingType;
        tile.FractionType = node->FractionType;
        tile.TerrainType = node->TerrainType;
        tile.SpecialType = node->SpecialType;
        tile.GridWeight = node->GridWeight;
    }
    return true;
}

KMFLOAT3 BoardGraph::GetTileSize() const {
    return {static_cast<float>(tileWidth), static_cast<float>(tileHeight), 1.0f};
}

TileIndex BoardGraph::WorldToTile(float x, float y) const {
    std::int32_t column = -1;
    std::int32_t row = -1;
    // The explicit bounds test comes first because truncation toward zero would put points just
    // left of or below the board into cell 0. For example, x = -halfX - 1 gives -1 / tileWidth =
    // 0. NaN also fails these comparisons.
    if (!(-halfX <= x && x <= halfX && -halfY <= y && y <= halfY) || !ColumnAt(x, column) || !RowAt(y, row))
        return {-1, -1};
    return {column, row};
}

KMFLOAT2 BoardGraph::TileToWorld(std::int32_t column, std::int32_t row) const {
    if (!IsInside(column, row))
        return {kOutside, kOutside};
    // Unlike CentreOf, this ignores centreX/centreY and halves in float. With 10 tiles of 32,
    // column 0 gives 0 - 160 + 16 = -144.
    return {static_cast<float>(std::int64_t{column} * tileWidth) - halfX + static_cast<float>(tileWidth) * 0.5f,
            static_cast<float>(std::int64_t{row} * tileHeight) - halfY + static_cast<float>(tileHeight) * 0.5f};
}

std::vector<TileIndex> BoardGraph::GetNeighboursOfFraction(std::uint8_t fraction, std::int32_t column,
                                                           std::int32_t row) const {
    std::vector<TileIndex> found;
    // Only the linked side neighbours are checked, so at most four tiles are returned.
    if (const BoardNode* node = FindTile(column, row))
        for (const BoardNode* neighbour : node->GetNeighbours())
            if (neighbour->FractionType == fraction)
                found.emplace_back(neighbour->x, neighbour->y);
    return found;
}

std::uint64_t BoardGraph::CountNeighboursOfFraction(std::uint8_t fraction, std::int32_t column,
                                                    std::int32_t row) const {
    std::uint64_t count = 0;
    if (const BoardNode* node = FindTile(column, row))
        for (const BoardNode* neighbour : node->GetNeighbours())
            count += neighbour->FractionType == fraction ? 1 : 0;
    return count;
}

TileIndex BoardGraph::FindClosestFreeNeighbour(std::int32_t columnA, std::int32_t rowA, std::int32_t columnB,
                                               std::int32_t rowB) const {
    TileIndex result{-1, -1};
    // An off-board B, or a B with no passable neighbour, leaves the result at (-1, -1).
    const BoardNode* b = FindTile(columnB, rowB);
    if (b == nullptr)
        return result;
    const BoardNode* a = FindTile(columnA, rowA);
    // A may lie off the board; its centre is then computed from its coordinates instead of being
    // looked up.
    const KMFLOAT2 from = a != nullptr ? KMFLOAT2{a->worldX, a->worldY} : CentreOf(columnA, rowA);
    float best = std::numeric_limits<float>::max();
    for (const BoardNode* n : b->GetNeighbours()) {
        if (n->PathfindingType != kPassable)
            continue;
        const float dx = from.x - n->worldX;
        const float dy = from.y - n->worldY;
        // Squared distance ranks tiles the same way as distance, so no square root is needed.
        const float d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            result = {n->x, n->y};
        }
    }
    return result;
}

void BoardGraph::ExpandNode(std::int32_t current, std::int32_t requiredClearance) {
    const BoardNode& c = nodes[static_cast<std::size_t>(current)];
    const float base = cost[static_cast<std::size_t>(current)];
    for (const BoardNode* n : c.GetNeighbours()) {
        if (n->PathfindingType != kPassable || n->Clearance < requiredClearance)
            continue;
        const float dx = n->worldX - c.worldX;
        const float dy = n->worldY - c.worldY;
        const float step = dx * dx + dy * dy;
        // A step costs the entered tile's weight times the squared centre distance. With 32 × 16
        // tiles, a sideways step into weight 2 costs 2 × 1024, and a vertical one costs 2 × 256.
        const float newCost = static_cast<float>(n->GridWeight) * step + base;
        const std::int32_t next = IndexOf(n->x, n->y);
        const std::size_t slot = static_cast<std::size_t>(next);
        // Only a strictly cheaper cost replaces a known one, so on equal cost the first route
        // found is kept.
        if (hasCost[slot] != 0 && !(newCost < cost[slot]))
            continue;
        cost[slot] = newCost;
        hasCost[slot] = 1;
        cameFrom[slot] = current;
        frontier.emplace_back(newCost, next);
        // std::greater turns the heap into a min-heap on (cost, index) pairs; equal costs pop the
        // lower index first.
        std::push_heap(frontier.begin(), frontier.end(), std::greater<>());
    }
}

std::vector<PathPoint> BoardGraph::FindPath(std::int32_t startColumn, std::int32_t startRow, std::int32_t goalColumn,
                                            std::int32_t goalRow, std::int32_t requiredClearance) {
    std::vector<PathPoint> path;
    if (nodes.empty() || !IsInside(startColumn, startRow) || !IsInside(goalColumn, goalRow))
        return path;
    const std::int32_t start = IndexOf(startColumn, startRow);
    const std::int32_t goal = IndexOf(goalColumn, goalRow);

    // The buffers are sized to nodes and reset on each call, so nothing from an earlier search
    // carries over.
    cost.assign(nodes.size(), 0.0f);
    hasCost.assign(nodes.size(), 0);
    cameFrom.assign(nodes.size(), -1);
    frontier.clear();
    // The start costs nothing and comes from nowhere; it is never tested.
    hasCost[static_cast<std::size_t>(start)] = 1;
    // No step costs less than 0, so the start never gets a cameFrom. The walk back below therefore
    // stops there.
    frontier.emplace_back(0.0f, start);

    // No closed set: a node queued several times is expanded again with its
    // best cost, which improves nothing.
    while (!frontier.empty()) {
        std::pop_heap(frontier.begin(), frontier.end(), std::greater<>());
        const std::int32_t current = frontier.back().second;
        frontier.pop_back();
        // Steps never cost less than zero and the heap pops cheapest first, so the goal's cost is
        // final when it is popped.
        if (current == goal)
            break;
        ExpandNode(current, requiredClearance);
    }

    if (cameFrom[static_cast<std::size_t>(goal)] < 0)
        return path; // unreachable, or the start itself
    // Each node with a cameFrom leads back to start. The walk collects world centres from the goal
    // back toward the start.
    for (std::int32_t node = goal; node != start; node = cameFrom[static_cast<std::size_t>(node)]) {
        const BoardNode& n = nodes[static_cast<std::size_t>(node)];
        path.emplace_back(n.worldX, n.worldY);
    }
    const BoardNode& s = nodes[static_cast<std::size_t>(start)];
    path.emplace_back(s.worldX, s.worldY);
    // After the reversal the start centre comes first and the goal centre last.
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<PathPoint> BoardGraph::FindPathWorld(float startX, float startY, float goalX, float goalY,
                                                 std::int32_t requiredClearance) {
    std::int32_t startColumn = -1;
    std::int32_t startRow = -1;
    std::int32_t goalColumn = -1;
    std::int32_t goalRow = -1;
    // Any point that cannot be converted gives an empty path. A point past the far edge becomes
    // column width or row height, which FindPath then refuses.
    if (!ColumnAt(startX, startColumn) || !RowAt(startY, startRow) || !ColumnAt(goalX, goalColumn) ||
        !RowAt(goalY, goalRow))
        return {};
    return FindPath(startColumn, startRow, goalColumn, goalRow, requiredClearance);
}

} // namespace KV
