// The board in a world with the engine's systems and the game's board systems
// in the application's order, on a generated level, drawn under Xvfb: summoned
// enemies appear on their tiles, raised terrain shows, and killed enemies play
// their death, leave the board and end the level's enemy side.
#include "UnitScenes.h"

#include "kv/app/World.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/CharacterKilled.h"
#include "kv/board/CreateTerrain.h"
#include "kv/board/InflictDamage.h"
#include "kv/board/PathfindingSystem.h"
#include "kv/board/SummonEnemy.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EventManager.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/GLTestContext.h"
#include "kv/render/RenderSystem.h"
#include "kv/sprite/SpriteSheetSystem.h"
#include "kv/transform/TransformSystem.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace KV;
using namespace KV::COMPONENT;

// Keeps the finished frame before the world swaps it away.
struct FrameGrab : DrawableComponentSystem {
    std::vector<std::uint8_t> pixels;
    GLint width = 0, height = 0;
    void OnUpdate() override {}
    void OnRender() override {}
    void OnPostRender() override {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        // Reads the whole viewport as tightly packed RGBA bytes, bottom row first as glReadPixels
        // returns them, so pixel (px, py) starts at byte (py * width + px) * 4. The viewport's own
        // size is used, so the buffer follows whatever size the window has.
        width = viewport[2];
        height = viewport[3];
        pixels.assign(static_cast<std::size_t>(width * height * 4), 0);
        glDisable(GL_SCISSOR_TEST);
        // With a pack alignment of 1, no row gets padding, so the buffer of exactly width * height
        // * 4 bytes holds the read without overrun.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glEnable(GL_SCISSOR_TEST);
    }
};

// Keeps a copy of every CharacterKilled event it hears, so deaths can be counted after the killed
// entities have left the store.
struct Kills {
    std::vector<EVENT::CharacterKilled> heard;
    void OnKilled(EVENT::CharacterKilled* e) { heard.push_back(*e); }
};

class BoardInTheGame : public test::GLTest {
protected:
    // Registers the "Sprite" quad (0.5 by 0.5) once for the whole suite, before any test's world
    // loads a scene.
    static void SetUpTestSuite() {
        GLTest::SetUpTestSuite();
        ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    }

    void SetUp() override {
        GLTest::SetUp();
        // With a time scale of 1, each UpdateStep advances the game by one unscaled step, and the
        // death-timing count in the first test depends on that.
        SetTimeScale(1.0);
        world = std::make_unique<World>(context.get());
        // The engine's order, then the game's.
        world->AddSystem<TransformSystem>();
        world->AddSystem<CameraSystem>();
        world->AddSystem<RenderSystem>();
        world->AddSystem<SpriteSheetSystem>();
        world->AddSystem<PhysicsSystem>();
        world->AddSystem<PathfindingSystem>();
        // Only the board and the frame grabber are kept. FrameGrab comes after every drawing
        // system, so its post-render read sees what they drew.
        board = world->AddSystem<BoardSystem>();
        grab = world->AddSystem<FrameGrab>();
        // The entity store and the event manager are not added here; the world supplies them.
        store = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
        // Subscribing before the scene loads means no kill published by any later update can be
        // missed.
        events->Subscribe(&kills, &Kills::OnKilled);

        const auto level = folder / "Generated.scene";
        // The level holds no extra entities; the callback registers the unit components and adds
        // the camera that LitAround's 1920 x 1080 mapping assumes.
        boardtest::WriteBoardScene(level, {}, [](EntityManager& scene) {
            unittest::RegisterUnitComponents(scene);
            unittest::AddCamera(scene);
        });
        world->LoadScene(level.string());
        // One update is enough for the board to be built, and every test starts from a built
        // board.
        world->UpdateStep();
        ASSERT_TRUE(board->GetBoard().IsBuilt());
    }

    void TearDown() override {
        // The world goes first, while the context it was given still exists.
        world.reset();
        GLTest::TearDown();
    }

    // Lit pixels in a square of +-half world units around a world point
    // (camera 1920 x 1080 units over the whole window).
    int LitAround(float x, float y, float half) {
        world->Draw();
        const auto toPixelX = [&](float wx) { return static_cast<int>((wx / 1920.0f + 0.5f) * grab->width); };
        const auto toPixelY = [&](float wy) { return static_cast<int>((wy / 1080.0f + 0.5f) * grab->height); };
        int lit = 0;
        for (int py = toPixelY(y - half); py < toPixelY(y + half); ++py)
            for (int px = toPixelX(x - half); px < toPixelX(x + half); ++px) {
                if (px < 0 || py < 0 || px >= grab->width || py >= grab->height)
                    continue;
                const std::uint8_t* p = &grab->pixels[static_cast<std::size_t>((py * grab->width + px) * 4)];
                if (p[0] + p[1] + p[2] > 30)
                    ++lit;
            }
        return lit;
    }

    // Every entity with AIData counts as a unit, which on this board means a summoned enemy.
    std::vector<Entity> Units() {
        EntityQuery query{With<AIData>()};
        store->RefreshQuery(query);
        return query.GetEntities();
    }

    Kills kills;
    std::unique_ptr<World> world;
    BoardSystem* board = nullptr;
    FrameGrab* grab = nullptr;
    EntityManager* store = nullptr;
    EventManager* events = nullptr;
};

TEST_F(BoardInTheGame, SummonedEnemiesShowOnTheirTilesAndLeaveAfterTheirDeath) {
    const std::int32_t columns[] = {6, 11, 16, 21}; // inside the camera's 1920 units
    for (std::uint8_t classType = 0; classType < 4; ++classType)
        events->Publish(EventManager::New<EVENT::SummonEnemy>(classType, columns[classType], 3));
    // The events are only queued, so a square of plus or minus 900 units, which covers the whole
    // camera height, is still dark.
    EXPECT_EQ(LitAround(0.0f, 0.0f, 900.0f), 0) << "nothing before the board's update";
    // The four units exist as AIData entities only after two steps.
    world->UpdateStep();
    world->UpdateStep();
    ASSERT_EQ(Units().size(), 4u);
    for (const std::int32_t column : columns) {
        const KMFLOAT2 centre = board->GetBoard().TileToWorld(column, 3);
        // The test looks 90 units above each tile's centre, in a 100 by 100 square; it needs more
        // than 500 lit pixels there.
        EXPECT_GT(LitAround(centre.x, centre.y + 90.0f, 50.0f), 500) << "column " << column;
    }
    EXPECT_EQ(LitAround(-750.0f, 300.0f, 40.0f), 0) << "an empty stretch of the board";

    for (const Entity unit : Units())
        events->Publish(EventManager::New<EVENT::InflictDamage>(unit, 1000));
    world->UpdateStep();
    // All four kills are heard in the same step that applies the damage.
    EXPECT_EQ(kills.heard.size(), 4u);
    int updates = 1;
    // The loop counts steps until the last unit leaves the store, with a cap of 400 so it cannot
    // hang. While any unit remains, the board must not report its enemies all dead.
    while (!Units().empty() && updates < 400) {
        EXPECT_FALSE(board->AreAllEnemiesDead());
        world->UpdateStep();
        ++updates;
    }
    // Death starts in the killing update; the healer's (Speed x 4 s) is the
    // longest: its end comes with the 241st single-precision step of 1/60.
    EXPECT_EQ(updates, 242);
    // The enemy side ends one step after the last unit is gone, not in the same step.
    EXPECT_FALSE(board->AreAllEnemiesDead());
    world->UpdateStep();
    EXPECT_TRUE(board->AreAllEnemiesDead());
    // No death is reported twice while the death animations play out.
    EXPECT_EQ(kills.heard.size(), 4u);
}

TEST_F(BoardInTheGame, RaisedTerrainShowsAndBurningGroundAnimates) {
    // Each request gives a terrain type, a byte value, then a column and row; type 0 at (7, 6) is
    // the wall checked below, and type 2 is the burning ground.
    events->Publish(EventManager::New<EVENT::CreateTerrain>(0, std::uint8_t{200}, 7, 6));
    events->Publish(EventManager::New<EVENT::CreateTerrain>(1, std::uint8_t{255}, 20, 2));
    events->Publish(EventManager::New<EVENT::CreateTerrain>(2, std::uint8_t{255}, 25, 5));
    world->UpdateStep();
    const KMFLOAT2 wall = board->GetBoard().TileToWorld(7, 6);
    EXPECT_GT(LitAround(wall.x, wall.y, 40.0f), 500) << "the rock wall";

    EntityQuery terrain{With<TerrainData>(), With<SpriteSheetAnimation>(), With<Renderer>()};
    store->RefreshQuery(terrain);
    // The three requests yield 17 terrain entities, each with a sprite-sheet animation and a
    // renderer.
    ASSERT_EQ(terrain.GetEntities().size(), 9u + 8u);
    const auto frameOf = [&](Entity e) { return store->GetComponent<SpriteSheetAnimation>(e).currentFrame; };
    std::uint32_t flameFrame = 0;
    for (const Entity e : terrain.GetEntities())
        if (store->GetComponent<TerrainData>(e).TerrainType == 2)
            flameFrame = frameOf(e);
    // Right after creation the burning ground is still on frame 0.
    EXPECT_EQ(flameFrame, 0u);
    // 30 steps of 1/60 s is 0.5 s, more than the 0.375 s a frame, so at least one frame change
    // must have happened.
    for (int i = 0; i < 30; ++i)
        world->UpdateStep();
    bool advanced = false;
    for (const Entity e : terrain.GetEntities())
        if (store->GetComponent<TerrainData>(e).TerrainType == 2 && frameOf(e) > 0)
            advanced = true;
    EXPECT_TRUE(advanced) << "0.375 s a frame: the burning ground is on its next frame";
}

} // namespace
