// The board graph: building from tile records, clearance, the writers and
// lookups, the world conversions and the neighbour queries.
#include "BoardGraphFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

// Boards are described with designated initializers that name only what
// differs from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using boardtest::BoardSpec;
using KV::BoardGraph;
using KV::BoardNode;
using KV::TileIndex;

// Clearance as the side of the largest passable square with the tile as its
// top-left corner, grown ring by ring and limited to the board.
std::uint8_t ReferenceClearance(const BoardGraph& graph, std::int32_t j, std::int32_t i) {
    // The square grows toward higher columns (j + s) and lower rows (i - s). The board width
    // limits it on one side and row 0 on the other.
    const std::int32_t width = graph.GetWidth();
    // Any nonzero PathfindingType counts as blocked, whatever the terrain or occupant that set it.
    // The callers pass only on-board cells, so FindTile finds a node.
    const auto blocked = [&](std::int32_t column, std::int32_t row) {
        return graph.FindTile(column, row)->PathfindingType != 0;
    };
    // Row 0 and the last column leave no room for a second ring, so these tiles and blocked tiles
    // all score 1.
    if (i == 0 || j == width - 1 || blocked(j, i))
        return 1;
    // The largest ring that stays on the board: s may not take the row below 0 or the column past
    // width - 1. Example: on a 7-wide board, tile (2, 3) gives min(3, 4) = 3.
    const std::int32_t limit = std::min(i, width - 1 - j);
    std::int32_t s = 1;
    // Ring s adds column j + s from row i down to i - s, and row i - s from column j to j + s - 1.
    // The shared corner is tested first.
    for (; s <= limit; ++s) {
        bool clear = !blocked(j + s, i - s);
        for (std::int32_t row = i; row > i - s && clear; --row)
            clear = !blocked(j + s, row);
        for (std::int32_t column = j; column < j + s && clear; ++column)
            clear = !blocked(column, i - s);
        // The first ring with a blocked cell stops the growth. s is then the side of the largest
        // clear square. If every ring clears, the loop leaves s at limit + 1. Example: tile (2, 3)
        // on an open 7 x 5 board ends with s = 4 = min(3 + 1, 7 - 2).
        if (!clear)
            break;
    }
    // The random boards here are at most 12 x 9, so s stays at 9 or below and fits the byte
    // unchanged.
    return static_cast<std::uint8_t>(s);
}

TEST(BoardGraphClearance, OpenBoardGivesTheLargestSquareThatFits) {
    BoardGraph graph;
    // On an open board the square reaches row 0 or the right edge first. Tile (0, 4) gives min(5,
    // 7) = 5, and tile (6, 0) gives min(1, 1) = 1.
    boardtest::Build(graph, {.width = 7, .height = 5});
    for (std::int32_t j = 0; j < 7; ++j)
        for (std::int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(graph.GetTile(j, i).Clearance, std::min(i + 1, 7 - j)) << j << ", " << i;
}

TEST(BoardGraphClearance, ABlockerRightBelowOrDiagonalLimitsTheTileToOne) {
    // Tile (1, 3) has an open clearance of min(4, 4) = 4. Each blocker in this loop lies in its
    // first ring, so the ring fails and the tile drops to 1.
    const TileIndex tile{1, 3};
    for (const TileIndex& blocker : {TileIndex{2, 3}, TileIndex{1, 2}, TileIndex{2, 2}}) {
        BoardGraph graph;
        boardtest::Build(graph, {.width = 5, .height = 5, .blocked = {blocker}});
        EXPECT_EQ(graph.GetTile(tile.first, tile.second).Clearance, 1) << blocker.first << ", " << blocker.second;
        EXPECT_EQ(graph.GetTile(blocker.first, blocker.second).Clearance, 1);
    }
    // Blockers left of or above the tile do not touch its square.
    BoardGraph graph;
    // (0, 3) is in the column to the left and (1, 4) in the row above. The square grows right and
    // down, so it never meets either of them.
    boardtest::Build(graph, {.width = 5, .height = 5, .blocked = {{0, 3}, {1, 4}}});
    EXPECT_EQ(graph.GetTile(1, 3).Clearance, 4);
}

TEST(BoardGraphClearance, SquaresOfMoreThan255TilesSaturateAndStayReachable) {
    BoardGraph graph;
    boardtest::Build(graph, {.width = 256, .height = 256});
    // The true square at (0, 255) is 256 wide and saturates to 255. At (2, 255) the right edge
    // gives min(256, 254) = 254, which fits without saturating.
    EXPECT_EQ(graph.GetTile(0, 255).Clearance, 255); // a square of 256
    EXPECT_EQ(graph.GetTile(1, 255).Clearance, 255);
    EXPECT_EQ(graph.GetTile(0, 254).Clearance, 255);
    EXPECT_EQ(graph.GetTile(1, 254).Clearance, 255);
    EXPECT_EQ(graph.GetTile(2, 255).Clearance, 254);
    EXPECT_EQ(graph.GetTile(255, 255).Clearance, 1);
    // A required clearance of 255 must still reach the goal, so a saturated 255 has to count as
    // enough for the tiles around (0, 255).
    for (const std::int32_t required : {1, 255}) {
        const std::vector<KV::PathPoint> path = graph.FindPath(1, 253, 0, 255, required);
        ASSERT_FALSE(path.empty()) << "clearance " << required;
        const KV::KMFLOAT2 goal = graph.TileToWorld(0, 255);
        EXPECT_FLOAT_EQ(path.back().x, goal.x);
        EXPECT_FLOAT_EQ(path.back().y, goal.y);
    }
}

TEST(BoardGraphClearance, OneByOneBoardHasALoneNode) {
    BoardGraph graph;
    boardtest::Build(graph, {.width = 1, .height = 1});
    ASSERT_EQ(graph.GetNodeCount(), 1u);
    EXPECT_EQ(graph.GetTile(0, 0).Clearance, 1);
    EXPECT_TRUE(graph.GetTile(0, 0).GetNeighbours().empty());
}

TEST(BoardGraphClearance, MatchesTheRingByRingDefinitionOnRandomBoards) {
    // The fixed seed makes the 40 boards the same on every run. Each board is 1..12 by 1..9, and
    // each cell is blocked with a chance of 12 in 100.
    std::mt19937 random(1234);
    for (int board = 0; board < 40; ++board) {
        BoardSpec spec{.width = 1 + static_cast<std::int32_t>(random() % 12),
                       .height = 1 + static_cast<std::int32_t>(random() % 9)};
        for (std::int32_t j = 0; j < spec.width; ++j)
            for (std::int32_t i = 0; i < spec.height; ++i)
                if (random() % 100 < 12)
                    spec.blocked.insert({j, i});
        BoardGraph graph;
        boardtest::Build(graph, spec);
        // Later changes go through the writers and a recomputation.
        graph.SetOccupant(static_cast<std::int32_t>(random() % 12), static_cast<std::int32_t>(random() % 9), 1, 1);
        // Writers store the clearance they are given and leave the other tiles as they are. Only
        // RefreshClearance brings every tile back in line with the reference.
        graph.RefreshClearance();
        for (std::int32_t j = 0; j < spec.width; ++j)
            for (std::int32_t i = 0; i < spec.height; ++i)
                ASSERT_EQ(graph.GetTile(j, i).Clearance, ReferenceClearance(graph, j, i))
                    << "board " << board << " tile " << j << ", " << i;
    }
}

TEST(BoardGraphBuild, CellsWithoutARecordAreBlockedAndOutsideRecordsLeftOut) {
    BoardSpec spec{.width = 3, .height = 2};
    std::vector<KV::COMPONENT::GridTile> tiles = boardtest::TilesOf(spec);
    // TilesOf lists cells column by column, so index 3 of a 3 x 2 board is (1, 1).
    tiles.erase(tiles.begin() + 3); // (1, 1)
    tiles.push_back(boardtest::FreeTile(3, 0));
    tiles.push_back(boardtest::FreeTile(-1, 1));
    KV::COMPONENT::GridTile heavy = boardtest::FreeTile(0, 0);
    heavy.GridWeight = 9; // the last record of a cell wins
    tiles.push_back(heavy);

    BoardGraph graph;
    testing::internal::CaptureStdout();
    // The two records at (3, 0) and (-1, 1) fall outside 0..2 by 0..1. Build drops them and
    // reports the count once on stdout.
    graph.Build(boardtest::BoardOf(spec), 0, 0, tiles);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "BoardGraph: 2 tile record(s) outside the 3 x 2 board left out\n");

    EXPECT_EQ(graph.GetNodeCount(), 6u);
    // A cell without a record still becomes a node, with blocked defaults: PathfindingType 1,
    // FractionType 2, weight, clearance and special 1, terrain 0.
    const BoardNode& missing = graph.GetTile(1, 1);
    EXPECT_EQ(missing.x, 1);
    EXPECT_EQ(missing.y, 1);
    EXPECT_EQ(missing.PathfindingType, 1);
    EXPECT_EQ(missing.TerrainType, 0);
    EXPECT_EQ(missing.FractionType, 2);
    EXPECT_EQ(missing.GridWeight, 1);
    EXPECT_EQ(missing.Clearance, 1);
    EXPECT_EQ(missing.SpecialType, 1);
    EXPECT_FALSE(missing.reserved);
    // (1, 1) on a 3 x 2 board links left (0, 1), down (1, 0) and right (2, 1). It has no row 2 to
    // link up to.
    EXPECT_EQ(missing.GetNeighbours().size(), 3u); // linked like any other cell
    EXPECT_EQ(graph.GetTile(0, 0).GridWeight, 9);
}

TEST(BoardGraphBuild, UnbuildableBoardsLeaveTheGraphEmpty) {
    // The specs have zero width, negative height and zero tile width, plus one board of 2000 x
    // 2000 cells that Build also refuses. Each must leave no graph behind.
    for (const BoardSpec& spec : {BoardSpec{.width = 0}, BoardSpec{.height = -2}, BoardSpec{.tileWidth = 0},
                                  BoardSpec{.width = 2000, .height = 2000}}) {
        BoardGraph graph;
        testing::internal::CaptureStdout();
        graph.Build(boardtest::BoardOf(spec), 0, 0, boardtest::TilesOf({.width = 2, .height = 2}));
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("cannot be built"), std::string::npos) << printed;
        EXPECT_FALSE(graph.IsBuilt());
        // An unbuilt graph still answers queries: no tile, no path, and the blocked scratch node.
        EXPECT_EQ(graph.WorldToTile(0, 0), (TileIndex{-1, -1}));
        EXPECT_TRUE(graph.FindPathWorld(0, 0, 10, 10, 1).empty());
        EXPECT_EQ(graph.GetTileAtWorld(0, 0).PathfindingType, 1);
    }
}

TEST(BoardGraphBuild, LinksFollowTheOrderLeftUpDownRight) {
    BoardGraph graph;
    boardtest::Build(graph, {.width = 5, .height = 5});
    const auto linked = [&](std::int32_t column, std::int32_t row) {
        std::vector<TileIndex> found;
        for (const BoardNode* n : graph.GetTile(column, row).GetNeighbours())
            found.emplace_back(n->x, n->y);
        return found;
    };
    // "Up" is row + 1 and "down" is row - 1, so the link order is left, up, down, right. Tiles on
    // an edge simply skip the missing links. Corner (0, 0) keeps up then right, and (4, 4) keeps
    // left then down.
    EXPECT_EQ(linked(2, 2), (std::vector<TileIndex>{{1, 2}, {2, 3}, {2, 1}, {3, 2}}));
    EXPECT_EQ(linked(0, 0), (std::vector<TileIndex>{{0, 1}, {1, 0}}));
    EXPECT_EQ(linked(4, 4), (std::vector<TileIndex>{{3, 4}, {4, 3}}));
    // Neighbours are the graph's own nodes.
    EXPECT_EQ(graph.GetTile(2, 2).GetNeighbours()[0], &graph.GetTile(1, 2));

    // The copy keeps (column, row) order and its links point into the graph.
    const std::map<TileIndex, BoardNode> copies = graph.GetNodes();
    ASSERT_EQ(copies.size(), 25u);
    EXPECT_EQ(copies.begin()->first, (TileIndex{0, 0}));
    EXPECT_EQ(std::next(copies.begin())->first, (TileIndex{0, 1}));
    EXPECT_EQ(copies.at({2, 2}).GetNeighbours()[3], &graph.GetTile(3, 2));
}

TEST(BoardGraphBuild, BuildAndClearLeaveTheDirtyFlagAlone) {
    BoardGraph graph;
    // The default spec is a 5 x 4 board, as the size checks at the end show.
    boardtest::Build(graph, {});
    EXPECT_FALSE(graph.IsDirty());
    EXPECT_TRUE(graph.SetOccupant(1, 1, 0, 1));
    EXPECT_TRUE(graph.IsDirty());
    // Only writers set the flag and only ClearDirty drops it. Clear, Build and ResetNodes all
    // leave it as it was.
    graph.Clear();
    EXPECT_FALSE(graph.IsBuilt());
    EXPECT_TRUE(graph.IsDirty());
    boardtest::Build(graph, {});
    EXPECT_TRUE(graph.IsDirty());
    graph.ResetNodes();
    EXPECT_TRUE(graph.IsDirty());
    graph.ClearDirty();
    EXPECT_FALSE(graph.IsDirty());
    // Clear keeps the sizes.
    graph.Clear();
    EXPECT_EQ(graph.GetWidth(), 5);
    EXPECT_EQ(graph.GetHeight(), 4);
}

TEST(BoardGraphBuild, CentresAreSummedInSinglePrecisionAroundTheBoardCentre) {
    BoardGraph graph;
    // The tiles are 100 units, so the board spans 3000 x 800 around (1000, 500). Column 0's centre
    // is 1000 - 1500 + 50 = -450 and row 0's is 500 - 400 + 50 = 150. Column 29's is -500 + 2900 +
    // 50 = 2450.
    boardtest::Build(graph, {.width = 30, .height = 8, .centreX = 1000, .centreY = 500});
    EXPECT_EQ(graph.GetTile(0, 0).worldX, -450.0f);
    EXPECT_EQ(graph.GetTile(0, 0).worldY, 150.0f);
    EXPECT_EQ(graph.GetTile(29, 7).worldX, 2450.0f);
    // The conversions work relative to the origin, whatever the centre.
    EXPECT_EQ(graph.TileToWorld(0, 0), (KV::KMFLOAT2{-1450.0f, -350.0f}));
    EXPECT_EQ(graph.WorldToTile(-1450.0f, -350.0f), (TileIndex{0, 0}));

    // Column 1 of a 2-wide board of 1-unit tiles at 2^24 + 2: (1 + (c - 1)) + 0
    // rounds to 2^24 twice, where (1 + c) - 1 would give 2^24 + 4.
    boardtest::Build(graph, {.width = 2, .height = 1, .tileWidth = 1, .tileHeight = 1, .centreX = 16777218.0f});
    EXPECT_EQ(graph.GetTile(1, 0).worldX, 16777216.0f);
}

TEST(BoardGraphBuild, OddTileSizesRoundTheNodeCentresDown) {
    BoardGraph graph;
    // 101-unit tiles: nodes take the integer half (50), the conversions 50.5.
    boardtest::Build(graph, {.width = 2, .height = 1, .tileWidth = 101, .tileHeight = 101});
    // The board is 202 wide with half-width 101 and the nodes use half a tile of 50. Column 0
    // gives -101 + 50 = -51 and column 1 gives -101 + 101 + 50 = 50. The conversions use 50.5 and
    // give -50.5 and 50.5.
    EXPECT_EQ(graph.GetTile(0, 0).worldX, -51.0f);
    EXPECT_EQ(graph.GetTile(1, 0).worldX, 50.0f);
    EXPECT_EQ(graph.GetTile(0, 0).worldY, 0.0f); // one odd tile: -50 + 50
    EXPECT_EQ(graph.TileToWorld(0, 0), (KV::KMFLOAT2{-50.5f, 0.0f}));
    EXPECT_EQ(graph.TileToWorld(1, 0), (KV::KMFLOAT2{50.5f, 0.0f}));
    // An odd count of odd tiles: both halves round alike and agree.
    boardtest::Build(graph, {.width = 3, .height = 3, .tileWidth = 33, .tileHeight = 33});
    for (std::int32_t column = 0; column < 3; ++column)
        EXPECT_EQ(graph.GetTile(column, 0).worldX, graph.TileToWorld(column, 0).x);
}

TEST(BoardGraphConversions, WorldToTileIsInclusiveAndKeepsEdgesOnTheBoard) {
    BoardGraph graph;
    // With 100-unit tiles the board covers x in [-1500, 1500] and y in [-400, 400].
    boardtest::Build(graph, {.width = 30, .height = 8});
    struct Case {
        float x, y;
        TileIndex tile;
    };
    const Case cases[] = {
        {0.0f, 0.0f, {15, 4}},           {-1500.0f, -400.0f, {0, 0}},   {1500.0f, 400.0f, {29, 7}},
        {1500.0f, 0.0f, {29, 4}},        {0.0f, 400.0f, {15, 7}},       {1499.9f, 399.9f, {29, 7}},
        {-1450.0f, -350.0f, {0, 0}},     {-1400.0f, -300.0f, {1, 1}},   {-1500.5f, 0.0f, {-1, -1}},
        {1500.5f, 0.0f, {-1, -1}},       {0.0f, -400.5f, {-1, -1}},     {0.0f, 1e30f, {-1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(graph.WorldToTile(c.x, c.y), c.tile) << c.x << ", " << c.y;

    struct TileCase {
        std::int32_t column, row;
        KV::KMFLOAT2 centre;
    };
    const float out = BoardGraph::kOutside;
    // Any column or row outside 0..29 by 0..7 gives kOutside in both coordinates, not just in the
    // axis that is out of range.
    const TileCase tiles[] = {{0, 0, {-1450, -350}}, {29, 7, {1450, 350}}, {30, 0, {out, out}},
                              {-1, 0, {out, out}},   {0, 8, {out, out}},   {0, -1, {out, out}}};
    for (const TileCase& c : tiles)
        EXPECT_EQ(graph.TileToWorld(c.column, c.row), c.centre) << c.column << ", " << c.row;

    EXPECT_EQ(graph.GetTileSize().x, 100.0f);
    EXPECT_EQ(graph.GetTileSize().z, 1.0f);
}

TEST(BoardGraphConversions, GetTileAtWorldTruncatesWithoutARangeTest) {
    BoardGraph graph;
    boardtest::Build(graph, {.width = 30, .height = 8});
    // (-1500.5 + 1500) / 100 = -0.005 truncates toward zero to column 0. There is no range test,
    // so points just past the left edge still land on a real node.
    const BoardNode& slightlyLeft = graph.GetTileAtWorld(-1500.5f, -350.0f);
    EXPECT_EQ(&slightlyLeft, &graph.GetTile(0, 0)); // int(-0.5) is 0
    EXPECT_EQ(&graph.GetTileAtWorld(1500.0f, 400.0f), &graph.GetTile(29, 7));
    // (5000 + 1500) / 100 = 65 names no node, so the lookup falls back to the blocked scratch
    // node.
    const BoardNode& far = graph.GetTileAtWorld(5000.0f, 0.0f);
    EXPECT_EQ(far.PathfindingType, 1);
    EXPECT_TRUE(far.GetNeighbours().empty());

    EXPECT_TRUE(graph.SetTileAtWorld(1500.0f, 0.0f, 7, 0, 2, 1, 1, 1)); // the right edge: column 29
    EXPECT_EQ(graph.GetTile(29, 4).GridWeight, 7);
    graph.ClearDirty();
    // An off-board point is refused without touching the dirty flag.
    EXPECT_FALSE(graph.SetTileAtWorld(5000.0f, 0.0f, 7, 0, 2, 1, 1, 1));
    EXPECT_FALSE(graph.IsDirty());
}

TEST(BoardGraphLookups, OutsideKeysGiveABlockedScratchNodeAndNeverInsert) {
    BoardGraph graph;
    boardtest::Build(graph, {.width = 5, .height = 4});
    const BoardNode* inside = &graph.GetTile(2, 2);

    for (const TileIndex& key : {TileIndex{-1, 0}, TileIndex{5, 0}, TileIndex{0, 4}, TileIndex{0, -1}}) {
        BoardNode& node = graph.GetTile(key.first, key.second);
        EXPECT_EQ(node.x, key.first);
        EXPECT_EQ(node.y, key.second);
        EXPECT_EQ(node.PathfindingType, 1);
        EXPECT_EQ(node.FractionType, 2);
        EXPECT_EQ(node.TerrainType, 0);
        EXPECT_TRUE(node.GetNeighbours().empty());
        node.PathfindingType = 0; // reset on the next use
        node.FractionType = 1;
    }
    EXPECT_EQ(graph.GetTile(-1, 0).PathfindingType, 1);
    EXPECT_TRUE(graph.GetNeighboursOfFraction(2, -1, 0).empty());
    EXPECT_EQ(graph.CountNeighboursOfFraction(2, 5, 3), 0u);
    // B = (7, 7) is off the 5 x 4 board, so no neighbour of it can be chosen.
    EXPECT_EQ(graph.FindClosestFreeNeighbour(0, 0, 7, 7), (TileIndex{-1, -1}));
    EXPECT_FALSE(graph.IsFreeEmptyTile(5, 0));

    // Outside lookups never insert, so the count stays 5 x 4 = 20, node addresses do not move and
    // the dirty flag stays clear.
    EXPECT_EQ(graph.GetNodeCount(), 20u);
    EXPECT_EQ(&graph.GetTile(2, 2), inside); // node addresses stay put
    EXPECT_FALSE(graph.IsDirty());

    // An empty graph answers every key with the scratch node.
    graph.Clear();
    EXPECT_EQ(graph.GetTile(0, 0).PathfindingType, 1);
    EXPECT_FALSE(graph.SetOccupant(0, 0, 1, 1));
    EXPECT_EQ(graph.GetNodeCount(), 0u);
}

TEST(BoardGraphWriters, OccupancyAndTerrainDecideWhetherATileBlocks) {
    BoardGraph graph;
    boardtest::Build(graph, {});
    const BoardNode& node = graph.GetTile(2, 1);

    // The arguments after the cell are fraction and clearance. Fraction 1 blocks the tile and the
    // given clearance is stored as it is.
    ASSERT_TRUE(graph.SetOccupant(2, 1, 1, 1));
    EXPECT_EQ(node.PathfindingType, 1);
    EXPECT_EQ(node.FractionType, 1);
    EXPECT_EQ(node.Clearance, 1);
    EXPECT_TRUE(graph.IsDirty());

    // Damaging terrain under a unit keeps the tile blocked until it leaves.
    ASSERT_TRUE(graph.SetTerrain(2, 1, 2, 200, 1));
    EXPECT_EQ(node.PathfindingType, 1);
    EXPECT_EQ(node.TerrainType, 2);
    EXPECT_EQ(node.GridWeight, 200);
    // Fraction 2 frees the tile because terrain 2 does not block, as the table below shows.
    // Clearance 3 is stored without any check.
    ASSERT_TRUE(graph.SetOccupant(2, 1, 2, 3));
    EXPECT_EQ(node.PathfindingType, 0);
    EXPECT_EQ(node.FractionType, 2);
    EXPECT_EQ(node.Clearance, 3); // until the next recomputation
    EXPECT_FALSE(graph.IsFreeEmptyTile(2, 1)); // not empty terrain

    struct TerrainCase {
        std::uint8_t terrain;
        std::uint8_t blocks;
    };
    // Of terrains 0 to 6, only 0 and 5 block the tile on their own.
    for (const TerrainCase c : {TerrainCase{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 0}}) {
        ASSERT_TRUE(graph.SetTerrain(2, 1, c.terrain, 1, 1));
        EXPECT_EQ(node.PathfindingType, c.blocks) << int(c.terrain);
    }
    EXPECT_TRUE(graph.IsFreeEmptyTile(0, 0));
    ASSERT_TRUE(graph.SetTerrain(2, 1, 1, 1, 1));
    EXPECT_TRUE(graph.IsFreeEmptyTile(2, 1));

    // The arguments in order are weight, pathfinding type, fraction, terrain, special and
    // clearance, matched by the checks below.
    ASSERT_TRUE(graph.SetTile(3, 2, 11, 1, 0, 4, 0, 5));
    const BoardNode& set = graph.GetTile(3, 2);
    EXPECT_EQ(set.GridWeight, 11);
    EXPECT_EQ(set.PathfindingType, 1);
    EXPECT_EQ(set.FractionType, 0);
    EXPECT_EQ(set.TerrainType, 4);
    EXPECT_EQ(set.SpecialType, 0);
    EXPECT_EQ(set.Clearance, 5);

    graph.ClearDirty();
    // Each writer refuses off-board cells and leaves the dirty flag clear.
    EXPECT_FALSE(graph.SetOccupant(5, 0, 1, 1));
    EXPECT_FALSE(graph.SetTerrain(0, 4, 0, 1, 1));
    EXPECT_FALSE(graph.SetTile(-1, 0, 1, 1, 1, 1, 1, 1));
    EXPECT_FALSE(graph.IsDirty());

    // ResetNodes restores the open defaults: weight, terrain, special and clearance 1, pathfinding
    // 0, fraction 2. It does not set the dirty flag.
    graph.ResetNodes();
    EXPECT_EQ(set.GridWeight, 1);
    EXPECT_EQ(set.PathfindingType, 0);
    EXPECT_EQ(set.FractionType, 2);
    EXPECT_EQ(set.TerrainType, 1);
    EXPECT_EQ(set.SpecialType, 1);
    EXPECT_EQ(set.Clearance, 1);
    EXPECT_FALSE(graph.IsDirty());
}

TEST(BoardGraphWriters, CopyToTilesNeedsOneRecordPerNode) {
    BoardGraph graph;
    boardtest::Build(graph, {.width = 2, .height = 2});
    graph.SetTile(1, 1, 9, 1, 0, 3, 0, 4);

    std::vector<KV::COMPONENT::GridTile> tiles = boardtest::TilesOf({.width = 2, .height = 2});
    tiles.push_back(boardtest::FreeTile(1, 1));
    const std::vector<KV::COMPONENT::GridTile> before = tiles;
    // Five records for four nodes fail the count check, so no record is written, including those
    // that name real nodes.
    EXPECT_FALSE(graph.CopyToTiles(tiles));
    EXPECT_EQ(tiles[3].GridWeight, before[3].GridWeight);

    tiles.pop_back();
    tiles[0].X = 40; // names no node: left as it is
    tiles[0].GridWeight = 77;
    // With the counts equal, each record is filled from the node its X and Y name. A record naming
    // no node, such as (40, 0), keeps all its fields.
    ASSERT_TRUE(graph.CopyToTiles(tiles));
    EXPECT_EQ(tiles[0].GridWeight, 77);
    EXPECT_EQ(tiles[0].X, 40);
    const KV::COMPONENT::GridTile& copied = tiles[3];
    EXPECT_EQ(copied.X, 1);
    EXPECT_EQ(copied.Y, 1);
    EXPECT_EQ(copied.GridWeight, 9);
    EXPECT_EQ(copied.PathfindingType, 1);
    EXPECT_EQ(copied.FractionType, 0);
    EXPECT_EQ(copied.TerrainType, 3);
    EXPECT_EQ(copied.SpecialType, 0);
    EXPECT_EQ(copied.Clearance, 4);
}

TEST(BoardGraphNeighbours, FractionQueriesFollowLinkOrder) {
    BoardGraph graph;
    boardtest::Build(graph, {.width = 5, .height = 5});
    // On the 5 x 5 board, (2, 2) links left (1, 2), up (2, 3), down (2, 1) and right (3, 2). After
    // these writes they hold fractions 2, 1, 0 and 1.
    graph.SetOccupant(3, 2, 1, 1); // right
    graph.SetOccupant(2, 3, 1, 1); // up
    graph.SetOccupant(2, 1, 0, 1); // down
    // Matches come back in link order, so up (2, 3) comes before right (3, 2).
    EXPECT_EQ(graph.GetNeighboursOfFraction(1, 2, 2), (std::vector<TileIndex>{{2, 3}, {3, 2}}));
    EXPECT_EQ(graph.CountNeighboursOfFraction(1, 2, 2), 2u);
    EXPECT_EQ(graph.GetNeighboursOfFraction(2, 2, 2), (std::vector<TileIndex>{{1, 2}}));
    EXPECT_EQ(graph.CountNeighboursOfFraction(0, 2, 2), 1u);
    // The neighbours (0, 1) and (1, 0) of (0, 0) keep the default fraction 2, so fraction 0 finds
    // none.
    EXPECT_EQ(graph.GetNeighboursOfFraction(0, 0, 0), (std::vector<TileIndex>{}));
}

TEST(BoardGraphNeighbours, ClosestFreeNeighbourPrefersEarlierLinksOnTies) {
    struct Case {
        TileIndex a;
        std::vector<TileIndex> blocked;
        TileIndex expected;
    };
    const TileIndex b{2, 2};
    const Case cases[] = {
        {{0, 2}, {}, {1, 2}},                         // straight along the row
        {{1, 3}, {}, {1, 2}},                         // left and up tie: left first
        {{1, 3}, {{1, 2}}, {2, 3}},                   // then up
        {{3, 1}, {}, {2, 1}},                         // down and right tie: down first
        {{4, 2}, {{3, 2}}, {2, 3}},                   // up and down tie: up first
        {{2, 0}, {{1, 2}, {2, 3}, {2, 1}, {3, 2}}, {-1, -1}},
        {{-3, 2}, {}, {1, 2}},                        // A off the board: its would-be centre
    };
    for (const Case& c : cases) {
        BoardGraph graph;
        boardtest::Build(graph, {.width = 5, .height = 5});
        for (const TileIndex& t : c.blocked)
            graph.SetOccupant(t.first, t.second, 1, 1);
        EXPECT_EQ(graph.FindClosestFreeNeighbour(c.a.first, c.a.second, b.first, b.second), c.expected)
            << c.a.first << ", " << c.a.second;
    }
}

} // namespace
