// The path search: what it enters, what it costs, which of equal paths it
// returns, and the world-coordinate form.
#include "BoardGraphFixture.h"

#include <gtest/gtest.h>

#include <vector>

// Boards are described with designated initializers that name only what
// differs from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using boardtest::BoardSpec;
using KV::BoardGraph;
using KV::PathPoint;
using KV::TileIndex;

// The tiles of a path, from the centres of a board at the origin.
std::vector<TileIndex> TilesAlong(const BoardGraph& graph, const std::vector<PathPoint>& path) {
    std::vector<TileIndex> tiles;
    for (const PathPoint& p : path)
        tiles.push_back(graph.WorldToTile(p.x, p.y));
    return tiles;
}

TEST(PathSearch, StepsAlongAnOpenRowThroughTileCentres) {
    BoardGraph graph;
    boardtest::Build(graph, {.width = 5, .height = 3});
    const std::vector<PathPoint> path = graph.FindPath(1, 1, 3, 1, 1);
    EXPECT_EQ(path, (std::vector<PathPoint>{{-100, 0}, {0, 0}, {100, 0}}));
}

TEST(PathSearch, NoPathCases) {
    struct Case {
        const char* what;
        BoardSpec spec;
        TileIndex start, goal;
        std::int32_t clearance;
    };
    const Case cases[] = {
        {"start is the goal", {}, {2, 2}, {2, 2}, 1},
        {"goal blocked", {.blocked = {{4, 3}}}, {0, 0}, {4, 3}, 1},
        {"goal walled off", {.blocked = {{3, 3}, {4, 2}}}, {0, 0}, {4, 3}, 1},
        {"start column -1", {}, {-1, 0}, {2, 2}, 1},
        {"goal row past the top", {}, {0, 0}, {2, 4}, 1},
        {"clearance wider than the board", {}, {0, 3}, {4, 0}, 6},
    };
    for (const Case& c : cases) {
        BoardGraph graph;
        boardtest::Build(graph, c.spec);
        EXPECT_TRUE(graph.FindPath(c.start.first, c.start.second, c.goal.first, c.goal.second, c.clearance).empty())
            << c.what;
        EXPECT_EQ(graph.GetNodeCount(), 20u) << c.what;
    }
}

TEST(PathSearch, TheStartIsNeverTestedButEveryOtherTileIs) {
    BoardGraph graph;
    boardtest::Build(graph, {.width = 5, .height = 5});
    graph.SetOccupant(0, 0, 0, 1); // the moving unit's own tile
    EXPECT_EQ(graph.FindPath(0, 0, 2, 0, 1).size(), 3u);

    // Every tile narrower than 2 but the start: nowhere to go.
    for (std::int32_t column = 0; column < 5; ++column)
        for (std::int32_t row = 0; row < 5; ++row)
            graph.SetTile(column, row, 1, 0, 2, 1, 1, column == 0 && row == 4 ? 5 : 1);
    EXPECT_TRUE(graph.FindPath(0, 4, 1, 4, 2).empty());
    EXPECT_EQ(graph.FindPath(0, 4, 1, 4, 1).size(), 2u);
}

TEST(PathSearch, WideUnitsKeepToTilesOfEnoughClearance) {
    BoardGraph graph;
    // A blocker at (2, 2) narrows (1, 2), (1, 3), (2, 3) to 1: a unit of
    // clearance 2 on (0, 3) goes round below it.
    boardtest::Build(graph, {.width = 6, .height = 4, .blocked = {{2, 2}}});
    EXPECT_EQ(graph.FindPath(0, 3, 4, 3, 1).size(), 5u);
    const std::vector<PathPoint> path = graph.FindPath(0, 3, 4, 3, 2);
    EXPECT_EQ(TilesAlong(graph, path), (std::vector<TileIndex>{{0, 3}, {0, 2}, {0, 1}, {1, 1}, {2, 1}, {3, 1},
                                                               {3, 2}, {3, 3}, {4, 3}}));
    for (const TileIndex& t : TilesAlong(graph, path))
        EXPECT_GE(graph.GetTile(t.first, t.second).Clearance, 2) << t.first << ", " << t.second;
    // The last column is one tile wide.
    EXPECT_TRUE(graph.FindPath(0, 3, 5, 3, 2).empty());
}

TEST(PathSearch, AHeavyTileIsEnteredOnlyWhenEveryWayAroundCostsMore) {
    // A corridor along row 0 with a detour of two extra tiles through row 1.
    const std::vector<TileIndex> straight{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    // Of the equally cheap ways up, the one through the lower column is taken.
    const std::vector<TileIndex> detour{{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 0}, {4, 0}};
    struct Case {
        std::uint8_t weight;
        const std::vector<TileIndex>* path;
    };
    // Straight costs 3 + weight steps, the detour 6.
    for (const Case c : {Case{1, &straight}, {2, &straight}, {4, &detour}, {200, &detour}, {255, &detour}}) {
        BoardGraph graph;
        boardtest::Build(graph, {.width = 5, .height = 2});
        graph.SetTerrain(2, 0, 2, c.weight, 1);
        EXPECT_EQ(TilesAlong(graph, graph.FindPath(0, 0, 4, 0, 1)), *c.path) << int(c.weight);
    }
}

TEST(PathSearch, StepsCostTheSquaredTileSideTimesTheWeight) {
    // Tiles twice as wide as tall: a step up or down costs a quarter of one
    // sideways.
    BoardGraph graph;
    boardtest::Build(graph, {.width = 3, .height = 2, .tileWidth = 100, .tileHeight = 50});
    graph.SetTerrain(1, 0, 2, 2, 1);
    // Straight: 2 x 100^2 + 100^2 = 30000. Detour: 50^2 + 2 x 100^2 + 50^2 = 25000.
    EXPECT_EQ(graph.FindPath(0, 0, 2, 0, 1).size(), 5u);
    graph.SetTerrain(1, 0, 2, 1, 1);
    EXPECT_EQ(graph.FindPath(0, 0, 2, 0, 1).size(), 3u);
}

TEST(PathSearch, EqualPathsAreSettledInColumnThenRowOrder) {
    BoardGraph graph;
    boardtest::Build(graph, {.width = 3, .height = 3});
    const std::vector<TileIndex> expected{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}};
    EXPECT_EQ(TilesAlong(graph, graph.FindPath(0, 0, 2, 2, 1)), expected);
    // The same board gives the same path every time, and back the other way.
    EXPECT_EQ(TilesAlong(graph, graph.FindPath(0, 0, 2, 2, 1)), expected);
    EXPECT_EQ(TilesAlong(graph, graph.FindPath(2, 2, 0, 0, 1)),
              (std::vector<TileIndex>{{2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}));
}

TEST(PathSearch, WorldFormTruncatesToTilesWithoutAnInsideTest) {
    BoardGraph graph;
    boardtest::Build(graph, {.width = 30, .height = 8});
    // Slightly left of and below the board truncates to column and row 0.
    const std::vector<PathPoint> path = graph.FindPathWorld(-1500.5f, -400.5f, -1250.0f, -350.0f, 1);
    EXPECT_EQ(TilesAlong(graph, path), (std::vector<TileIndex>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_TRUE(graph.FindPathWorld(-1700.0f, -350.0f, -1250.0f, -350.0f, 1).empty());
    EXPECT_TRUE(graph.FindPathWorld(-1450.0f, -350.0f, 1e30f, 0.0f, 1).empty());
    EXPECT_EQ(graph.FindPathWorld(-1450.0f, -350.0f, 1500.0f, 400.0f, 1).size(), 37u); // the corner itself
}

} // namespace
