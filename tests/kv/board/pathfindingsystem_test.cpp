// PathfindingSystem in a world: boards loaded from scene files, the graph
// built, rebuilt, kept and emptied, and node state mirrored into the tiles.
#include "BoardScenes.h"

#include "kv/board/PathfindingSystem.h"
#include "kv/app/World.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/transform/TransformSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// Boards are described with designated initializers that name only what
// differs from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using namespace KV::COMPONENT;
using KV::Entity;

// `world` is declared before `store`, so it already exists when `store` is bound to its
// EntityManager. `graph` points into the system and stays the same object across steps.
class PathfindingSystemTest : public testing::Test {
protected:
    PathfindingSystemTest() : store(*world.GetSystem<KV::EntityManager>()) {
        world.AddSystem<KV::TransformSystem>();
        system = world.AddSystem<KV::PathfindingSystem>();
        graph = &system->GetBoardGraph();
    }
    // Deletes every scene file that ScenePath handed out.
    ~PathfindingSystemTest() override {
        for (const auto& path : written)
            std::filesystem::remove(path);
    }

    // The process id and the name keep files apart between test processes. Each path is recorded
    // for deletion in the destructor.
    std::filesystem::path ScenePath(const std::string& name) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("tessaril_board_" + std::to_string(::getpid()) + "_" + name + ".scene");
        written.push_back(path);
        return path;
    }
    // Names each file by how many paths were handed out before it, e.g. "board0" on the first
    // call, so repeated loads never overwrite one another.
    void LoadBoard(const boardtest::BoardSceneOptions& options = {}) {
        const auto path = ScenePath("board" + std::to_string(written.size()));
        boardtest::WriteBoardScene(path, options);
        world.LoadScene(path.string());
    }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            world.UpdateStep();
    }

    // Builds and refreshes a new query on each call, so the result reflects the current entities.
    template <class T>
    std::vector<Entity> EntitiesWith() {
        KV::EntityQuery query{KV::With<T>()};
        store.RefreshQuery(query);
        return query.GetEntities();
    }
    // `at(0)` throws if no board entity exists.
    Entity Board() { return EntitiesWith<PathfindingBoard>().at(0); }
    // Tile records by (X, Y).
    std::map<KV::TileIndex, GridTile> Tiles() {
        // A duplicated cell keeps whichever record the query lists last.
        std::map<KV::TileIndex, GridTile> tiles;
        for (const Entity e : EntitiesWith<GridTile>()) {
            const GridTile t = store.GetComponent<GridTile>(e);
            tiles[{t.X, t.Y}] = t;
        }
        return tiles;
    }
    // Returns InvalidEntity when no record has these coordinates.
    Entity TileEntity(std::int32_t column, std::int32_t row) {
        for (const Entity e : EntitiesWith<GridTile>()) {
            const GridTile t = store.GetComponent<GridTile>(e);
            if (t.X == column && t.Y == row)
                return e;
        }
        return KV::InvalidEntity;
    }

    KV::World world;
    KV::EntityManager& store;
    KV::PathfindingSystem* system = nullptr;
    KV::BoardGraph* graph = nullptr;
    std::vector<std::filesystem::path> written;
};

// Before any update the graph is empty, even though the system is present.
TEST_F(PathfindingSystemTest, RegistersTheBoardRecordsAndRunsInGroupZero) {
    EXPECT_GE(KV::ComponentRegistry::IndexOf<PathfindingBoard>(), 0);
    EXPECT_GE(KV::ComponentRegistry::IndexOf<GridTile>(), 0);
    EXPECT_EQ(system->GetGroup(), 0);
    EXPECT_EQ(system->GetPriority(), 0u);
    EXPECT_FALSE(graph->IsBuilt());
}

// The default board is 30 x 8 tiles of 100 x 100, giving 240 nodes. Column 0 is centred at -1500 +
// 50 = -1450. A path from (0, 0) to (29, 7) takes 29 + 7 steps, so it has 37 points.
TEST_F(PathfindingSystemTest, ALoadedBoardIsBuiltAndMarkedSetUp) {
    LoadBoard();
    EXPECT_FALSE(store.GetComponent<PathfindingBoard>(Board()).isBoardSetUp);
    Step();
    EXPECT_TRUE(store.GetComponent<PathfindingBoard>(Board()).isBoardSetUp);
    ASSERT_EQ(graph->GetNodeCount(), 240u);
    EXPECT_EQ(graph->GetWidth(), 30);
    EXPECT_EQ(graph->GetTile(0, 7).Clearance, 8);
    EXPECT_EQ(graph->GetTile(0, 0).worldX, -1450.0f);
    EXPECT_EQ(graph->FindPath(0, 0, 29, 7, 1).size(), 37u);
    // It stays set up; later updates do not rebuild.
    const KV::BoardNode* node = &graph->GetTile(3, 3);
    Step(3);
    EXPECT_EQ(&graph->GetTile(3, 3), node);
    EXPECT_TRUE(store.GetComponent<PathfindingBoard>(Board()).isBoardSetUp);
}

// SetOccupant changes only the graph; the tile records catch up on the following UpdateStep, after
// which the graph is no longer dirty.
TEST_F(PathfindingSystemTest, OccupancyReachesTheTileRecordsOnTheNextUpdate) {
    LoadBoard();
    Step();
    ASSERT_TRUE(graph->SetOccupant(3, 4, 1, 1));
    EXPECT_EQ(Tiles().at({3, 4}).FractionType, 2); // not yet
    Step();
    const std::map<KV::TileIndex, GridTile> tiles = Tiles();
    EXPECT_EQ(tiles.at({3, 4}).PathfindingType, 1);
    EXPECT_EQ(tiles.at({3, 4}).FractionType, 1);
    EXPECT_EQ(tiles.at({3, 4}).Clearance, 1);
    EXPECT_EQ(tiles.at({2, 5}).Clearance, 1); // its square held (3, 4)
    EXPECT_EQ(tiles.at({0, 7}).Clearance, 3);
    EXPECT_EQ(tiles.at({10, 7}).Clearance, 8); // every record was written
    EXPECT_FALSE(graph->IsDirty());

    // Setting side 2 frees the tile, and the clearance of (2, 5) grows back to 6.
    ASSERT_TRUE(graph->SetOccupant(3, 4, 2, 1));
    Step();
    EXPECT_EQ(Tiles().at({3, 4}).PathfindingType, 0);
    EXPECT_EQ(Tiles().at({2, 5}).Clearance, 6);
}

// Lookups outside the board add no nodes (the count stays 240) and do not stop the mirroring into
// the records.
TEST_F(PathfindingSystemTest, LookupsOutsideTheBoardKeepTheRecordsMirrored) {
    LoadBoard();
    Step();
    graph->GetTile(-1, -1);
    graph->GetTile(30, 0);
    graph->GetTileAtWorld(99999.0f, 0.0f);
    graph->GetNeighboursOfFraction(1, 40, 40);
    graph->FindClosestFreeNeighbour(0, 0, -5, 3);
    EXPECT_EQ(graph->GetNodeCount(), 240u);
    graph->SetOccupant(5, 5, 0, 1);
    Step();
    EXPECT_EQ(Tiles().at({5, 5}).FractionType, 0);
    EXPECT_FALSE(graph->IsDirty());
}

// 4 x 3 gives 12 nodes, but 13 records exist. Mirroring is skipped: records keep side 2 and the
// graph stays dirty, while the graph node itself holds side 1.
TEST_F(PathfindingSystemTest, MoreRecordsThanNodesChangeNoRecordAndStayDirty) {
    const auto path = ScenePath("extra");
    boardtest::WriteBoardScene(path, {.width = 4, .height = 3}, [](KV::EntityManager& extra) {
        extra.CreateEntity(boardtest::FreeTile(1, 1)); // a second record of a cell
    });
    world.LoadScene(path.string());
    Step();
    ASSERT_EQ(graph->GetNodeCount(), 12u);
    graph->SetOccupant(1, 1, 1, 1);
    Step(2);
    EXPECT_TRUE(graph->IsDirty());
    for (const auto& [key, tile] : Tiles())
        EXPECT_EQ(tile.FractionType, 2) << key.first << ", " << key.second;
    EXPECT_EQ(graph->GetTile(1, 1).FractionType, 1);
}

// The graph is built only when exactly one board with a Transform exists and there are tiles. Any
// other state empties it.
TEST_F(PathfindingSystemTest, NoBoardTwoBoardsOrNoTilesEmptyTheGraph) {
    LoadBoard();
    Step();
    ASSERT_TRUE(graph->IsBuilt());

    // A second board.
    store.CreateEntity(Transform(), PathfindingBoard(2, 2, 10, 10));
    Step();
    EXPECT_FALSE(graph->IsBuilt());
    store.RemoveEntity(EntitiesWith<PathfindingBoard>().back());
    Step();
    EXPECT_TRUE(graph->IsBuilt()); // the one board again, already set up: built as the graph is empty

    // A board record without a Transform is no board.
    store.RemoveComponent<Transform>(Board());
    Step();
    EXPECT_FALSE(graph->IsBuilt());
    store.AddComponent<Transform>(Board());
    Step();
    EXPECT_TRUE(graph->IsBuilt());

    // No tiles.
    for (const Entity e : EntitiesWith<GridTile>())
        store.RemoveEntity(e);
    Step();
    EXPECT_FALSE(graph->IsBuilt());
}

// A width of 0 is reported once over three steps. The board is still marked set up, and
// WorldToTile answers (-1, -1).
TEST_F(PathfindingSystemTest, ABoardThatCannotBeBuiltIsReportedOnce) {
    const auto path = ScenePath("empty");
    boardtest::WriteBoardScene(path, {.width = 0}, [](KV::EntityManager& extra) {
        extra.CreateEntity(boardtest::FreeTile(0, 0));
    });
    world.LoadScene(path.string());
    testing::internal::CaptureStdout();
    Step(3);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "BoardGraph: a board of 0 x 8 tiles of 100 x 100 cannot be built; the graph stays empty\n");
    EXPECT_FALSE(graph->IsBuilt());
    EXPECT_TRUE(store.GetComponent<PathfindingBoard>(Board()).isBoardSetUp);
    EXPECT_EQ(graph->WorldToTile(0, 0), (KV::TileIndex{-1, -1}));
}

// Clearing isBoardSetUp makes the next step rebuild from the records and set the flag again. (1,
// 3) drops to clearance 1 because its square takes in the new wall at (2, 2).
TEST_F(PathfindingSystemTest, ClearingTheSetUpFlagRebuildsFromTheCurrentRecords) {
    LoadBoard({.width = 6, .height = 4});
    Step();
    GridTile wall = store.GetComponent<GridTile>(TileEntity(2, 2));
    wall.PathfindingType = 1;
    wall.GridWeight = 50;
    store.SetComponent(TileEntity(2, 2), wall);
    Step();
    EXPECT_EQ(graph->GetTile(2, 2).PathfindingType, 0); // records reach the graph only by a rebuild

    PathfindingBoard board = store.GetComponent<PathfindingBoard>(Board());
    board.isBoardSetUp = false;
    store.SetComponent(Board(), board);
    Step();
    EXPECT_EQ(graph->GetTile(2, 2).PathfindingType, 1);
    EXPECT_EQ(graph->GetTile(2, 2).GridWeight, 50);
    EXPECT_EQ(graph->GetTile(1, 3).Clearance, 1);
    EXPECT_TRUE(store.GetComponent<PathfindingBoard>(Board()).isBoardSetUp);
}

// After Clear, a board loaded already set up is still built: 10 x 4 = 40 nodes, with column 0 at
// -250 + 25 = -225. The side set on the old graph is gone.
TEST_F(PathfindingSystemTest, ASceneChangeNeverReusesTheOldGraph) {
    LoadBoard();
    Step();
    graph->SetOccupant(1, 1, 0, 1);
    ASSERT_TRUE(graph->IsBuilt());

    // The next level's board arrives already marked set up, in the same step
    // as the clear: it must still get a graph of its own.
    world.Clear();
    EXPECT_FALSE(graph->IsBuilt());
    LoadBoard({.width = 10, .height = 4, .tileWidth = 50, .tileHeight = 50, .isBoardSetUp = true});
    Step();
    ASSERT_EQ(graph->GetNodeCount(), 40u);
    EXPECT_EQ(graph->GetWidth(), 10);
    EXPECT_EQ(graph->GetTile(1, 1).FractionType, 2);
    EXPECT_EQ(graph->GetTile(0, 0).worldX, -225.0f);
}

// Keys in any order load without output: a 2 x 2 board of 50-wide tiles whose column 0 is centred
// at -25.
TEST_F(PathfindingSystemTest, AHandWrittenSceneReadsWhateverItsKeyOrder) {
    const auto path = ScenePath("reordered");
    std::ofstream(path, std::ios::binary) << boardtest::kReorderedBoardScene;
    testing::internal::CaptureStdout();
    world.LoadScene(path.string());
    Step();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(graph->GetNodeCount(), 4u);
    EXPECT_EQ(graph->GetTileSize().x, 50.0f);
    EXPECT_EQ(graph->GetTile(1, 1).PathfindingType, 1);
    EXPECT_EQ(graph->GetTile(1, 1).FractionType, 1);
    EXPECT_EQ(graph->GetTile(1, 0).GridWeight, 3);
    EXPECT_EQ(graph->GetTile(1, 0).SpecialType, 0);
    EXPECT_EQ(graph->GetTile(0, 0).worldX, -25.0f);
    EXPECT_EQ(graph->GetTile(0, 1).Clearance, 1); // (1, 0) is free but (1, 1) is not
    EXPECT_TRUE(store.GetComponent<PathfindingBoard>(Board()).isBoardSetUp);
}

// The saved scene keeps the set-up flag and the mirrored side. Since Clear emptied the graph, the
// next step rebuilds it from those records, so (0, 1) comes back blocked.
TEST_F(PathfindingSystemTest, ASavedBoardStoresItsSetUpFlagAndTileState) {
    LoadBoard({.width = 3, .height = 2});
    Step();
    graph->SetOccupant(0, 1, 0, 1);
    Step();
    const auto path = ScenePath("saved");
    {
        std::ofstream file(path, std::ios::binary);
        KV::JsonOutputStream stream(file);
        KV::PrettyWriter writer(stream);
        store.Serialize(writer);
    }
    world.Clear();
    world.LoadScene(path.string());
    EXPECT_TRUE(store.GetComponent<PathfindingBoard>(Board()).isBoardSetUp);
    EXPECT_EQ(Tiles().at({0, 1}).FractionType, 0);
    Step();
    EXPECT_EQ(graph->GetTile(0, 1).PathfindingType, 1);
}

} // namespace
