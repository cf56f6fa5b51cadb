// The terrain previews over a board of 6 x 5 tiles of 100 units: which tiles
// get one for each shape, what each looks like, and when they go.
#include "kv/board/UnitScenes.h"
#include "kv/render/GLTestContext.h"

#include "game/events/ChangeScene.h"
#include "game/level/ShadowTerrainClear.h"
#include "game/level/ShadowTerrainCreate.h"
#include "game/level/ShadowTerrainSystem.h"

#include "kv/app/World.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/GridData.h"
#include "kv/board/PathfindingSystem.h"
#include "kv/board/TerrainTextures.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/Renderer.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/sprite/SpriteSheetSystem.h"
#include "kv/transform/TransformSystem.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

using Tiles = std::set<std::pair<int, int>>;

class ShadowTerrain : public test::GLTest {
protected:
    // Runs the base class's suite set-up first, then registers the "Sprite" quad once in the
    // shared mesh registry, so every test of the suite finds it.
    static void SetUpTestSuite() {
        GLTest::SetUpTestSuite();
        ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    }

    // Each test gets a fresh world with no board systems in it; only the tests that call AddBoard
    // get a board, and WithoutABoardNothingIsPreviewed relies on that.
    void SetUp() override {
        GLTest::SetUp();
        world = std::make_unique<World>();
        entities = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
        world->AddSystem<TransformSystem>();
        world->AddSystem<RenderSystem>();
        world->AddSystem<SpriteSheetSystem>();
        shadows = world->AddSystem<ShadowTerrainSystem>();
    }

    // The world is destroyed before the base class tears down what its own SetUp made.
    void TearDown() override {
        world.reset();
        GLTest::TearDown();
    }

    // The board, built by the pathfinding system's first update.
    BoardGraph& AddBoard() {
        // Writes a 6 x 5 board scene into the folder, loads it and runs one update step so that
        // the pathfinding system builds the graph; `board` stays set for Shown.
        world->AddSystem<PathfindingSystem>();
        board = world->AddSystem<BoardSystem>();
        const auto scene = folder / "Board.scene";
        boardtest::WriteBoardScene(scene, {.width = 6, .height = 5});
        world->LoadScene(scene.string());
        world->UpdateStep();
        return board->GetBoard();
    }

    // Kind 1 asks for a block of up to 3 x 3 tiles centred on (x, y); the other kinds tested here
    // give a column of up to three tiles, (x, y - 1) to (x, y + 1).
    void Create(int x, int y, int kind) {
        events->Publish(EventManager::New<ShadowTerrainCreate>(x, y, kind));
    }

    // The tile under each preview, from its position.
    Tiles Shown() {
        // A set, so two previews on one tile would count once; callers also check the entity
        // count.
        Tiles tiles;
        for (const Entity e : shadows->GetPreviewEntities()) {
            const KMFLOAT3 p = entities->GetComponent<Transform>(e).position;
            const TileIndex t = board->GetBoard().WorldToTile(p.x, p.y);
            tiles.insert({t.first, t.second});
        }
        return tiles;
    }

    std::unique_ptr<World> world;
    EntityManager* entities = nullptr;
    EventManager* events = nullptr;
    ShadowTerrainSystem* shadows = nullptr;
    BoardSystem* board = nullptr;
};

// The unpassable tile (3, 1) drops out of both shapes, but the occupied (3, 3) only out of the
// line: the block at (2, 2) keeps 8 of its 9 tiles, and the line at (3, 2) keeps just its centre.
// The centre tile must itself be on the board: the block at (2, -1) would reach row 0, yet shows
// nothing.
TEST_F(ShadowTerrain, ShapesSkipTilesOffTheBoardUnpassableOrHeldForTheLine)
{
    BoardGraph& graph = AddBoard();
    graph.SetTerrain(3, 1, 0, 1, 1);   // unpassable
    graph.SetOccupant(3, 3, 1, 1);     // an enemy stands here
    struct Case {
        const char* name;
        int x, y, kind;
        Tiles tiles;
    } const cases[] = {
        {"block in the middle", 2, 2, 1, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}}},
        {"block at column 0", 0, 2, 1, {{0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}, {1, 3}}},
        {"block in the top right corner", 5, 4, 1, {{4, 3}, {4, 4}, {5, 3}, {5, 4}}},
        {"line at column 0", 0, 2, 0, {{0, 1}, {0, 2}, {0, 3}}},
        {"line over a unit and an unpassable tile", 3, 2, 0, {{3, 2}}},
        {"line at the bottom row", 1, 0, 0, {{1, 0}, {1, 1}}},
        {"line at the last column", 5, 2, 2, {{5, 1}, {5, 2}, {5, 3}}},
        {"off the board to the right", 6, 2, 0, {}},
        {"no tile", -1, -1, 0, {}},
        {"negative row", 2, -1, 1, {}},
    };
    // Each case is cleared before the next, since sets otherwise pile up.
    for (const Case& c : cases) {
        Create(c.x, c.y, c.kind);
        EXPECT_EQ(Shown(), c.tiles) << c.name;
        EXPECT_EQ(shadows->GetPreviewEntities().size(), c.tiles.size()) << c.name;
        events->Publish(EventManager::New<ShadowTerrainClear>());
        EXPECT_TRUE(shadows->GetPreviewEntities().empty());
    }
}

TEST_F(ShadowTerrain, EachKindShowsItsPicture)
{
    AddBoard();
    // Kinds 0 and 3 both show the rock, and kind 7, which no picture is tied to, still makes three
    // previews with an empty texture path.
    const struct {
        int kind;
        std::string texture;
    } cases[] = {
        {0, "Resources\\Textures\\Terrain\\Rock.dds"},
        {2, "Resources\\Textures\\VFX\\Spike.dds"},
        {3, "Resources\\Textures\\Terrain\\Rock.dds"},
        {7, ""},
    };
    for (const auto& c : cases) {
        Create(2, 2, c.kind);
        ASSERT_EQ(shadows->GetPreviewEntities().size(), 3u) << c.kind;
        for (const Entity e : shadows->GetPreviewEntities()) {
            const Renderer renderer = entities->GetComponent<Renderer>(e);
            EXPECT_EQ(renderer.GetTexture(), c.texture) << c.kind;
            EXPECT_EQ(renderer.alpha, 0.5f);
            EXPECT_TRUE(entities->HasComponent<GridData>(e));
            EXPECT_FALSE(entities->HasComponent<SpriteSheetAnimation>(e));
        }
        events->Publish(EventManager::New<ShadowTerrainClear>());
    }
    // The board's own terrain shows the same pictures.
    EXPECT_EQ(std::string(TerrainTextureTable[1]), "Resources\\Textures\\VFX\\FlameGrounds.dds");
}

TEST_F(ShadowTerrain, LineAndBlockTilesAreSizedAndLayered)
{
    AddBoard();
    Create(2, 2, 0);
    // A column's previews are ordered from y - 1 up, so index 1 is the centre. Its position fits a
    // board of 600 by 500 units centred on the origin: tile 2 spans 200 to 300, its centre 250
    // less 300 gives x = -50, and less 250 gives y = 0.
    const Entity line = shadows->GetPreviewEntities()[1]; // the middle tile, (2, 2)
    Transform t = entities->GetComponent<Transform>(line);
    EXPECT_FLOAT_EQ(t.position.x, -50.0f);
    EXPECT_FLOAT_EQ(t.position.y, 0.0f);
    EXPECT_FLOAT_EQ(t.position.z, -0.62f);
    EXPECT_EQ(t.scale.x, 100.0f);
    EXPECT_EQ(t.scale.y, 100.0f);
    const GridData grid = entities->GetComponent<GridData>(line);
    EXPECT_EQ(grid.XPos, 2);
    EXPECT_EQ(grid.YPos, 2);
    EXPECT_EQ(grid.Clearance, 1);
    events->Publish(EventManager::New<ShadowTerrainClear>());

    // With no obstacle the block lists column by column, (1, 1) to (1, 3), then (2, 1), so (2, 2)
    // is index 4. It sits 0.001 farther along z than the line, is drawn larger than one 100-unit
    // tile and plays the "Fire Ground" clip.
    Create(2, 2, 1);
    const Entity block = shadows->GetPreviewEntities()[4]; // (2, 2)
    t = entities->GetComponent<Transform>(block);
    EXPECT_FLOAT_EQ(t.position.z, -0.621f);
    EXPECT_EQ(t.scale.x, 150.0f);
    EXPECT_EQ(t.scale.y, 200.0f);
    EXPECT_EQ(entities->GetComponent<Renderer>(block).GetTexture(), "Resources\\Textures\\VFX\\FlameGrounds.dds");
    ASSERT_TRUE(entities->HasComponent<SpriteSheetAnimation>(block));
    EXPECT_STREQ(entities->GetComponent<SpriteSheetAnimation>(block).currentClip, "Fire Ground");
    EXPECT_TRUE(entities->GetComponent<SpriteSheetAnimation>(block).playing);
}

TEST_F(ShadowTerrain, SetsPileUpUntilTheClearAndASceneChangeForgetsThem)
{
    AddBoard();
    // Clearing an empty set must be harmless.
    events->Publish(EventManager::New<ShadowTerrainClear>()); // nothing to remove
    Create(2, 2, 0);
    Create(4, 2, 0);
    const std::vector<Entity> shown = shadows->GetPreviewEntities();
    ASSERT_EQ(shown.size(), 6u);
    events->Publish(EventManager::New<ShadowTerrainClear>());
    for (const Entity e : shown)
        EXPECT_FALSE(entities->IsAlive(e));

    Create(2, 2, 0);
    const std::vector<Entity> kept = shadows->GetPreviewEntities();
    // A scene change only empties the system's list; the entities stay alive here because the
    // world itself is not reloaded by this event.
    events->Publish(EventManager::New<::EVENT::ChangeScene>("Other.scene", false, false));
    EXPECT_TRUE(shadows->GetPreviewEntities().empty());
    for (const Entity e : kept)
        EXPECT_TRUE(entities->IsAlive(e)) << "the scene change itself removes the world";
}

TEST_F(ShadowTerrain, WithoutABoardNothingIsPreviewed)
{
    Create(1, 1, 0);
    EXPECT_TRUE(shadows->GetPreviewEntities().empty());
    // A board system whose graph was never built.
    world->AddSystem<PathfindingSystem>();
    // Added without an update step, so its graph is never built.
    world->AddSystem<BoardSystem>();
    Create(1, 1, 1);
    EXPECT_TRUE(shadows->GetPreviewEntities().empty());
}

} // namespace
