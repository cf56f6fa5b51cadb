// Raised terrain over time on a board of 6 x 3 tiles: which tiles a unit may
// cross while walls and burning ground overlap and expire, and how each tile
// turns opaque and fades out.
#include "kv/board/UnitScenes.h"
#include "kv/render/GLTestContext.h"

#include "game/level/TerrainSystem.h"

#include "kv/app/World.h"
#include "kv/board/BoardGraph.h"
#include "kv/board/BoardNode.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/CreateTerrain.h"
#include "kv/board/TempGridData.h"
#include "kv/board/TerrainData.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr std::int32_t kWall = 0;
constexpr std::int32_t kFlames = 1;

class Terrain : public test::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        Build();
    }

    // A new world with an empty board, its clock at 0.
    void Build()
    {
        SetTimeScale(1.0);
        clock = 0.0;
        world.reset();
        world = std::make_unique<World>();
        store = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
        unittest::RegisterUnitComponents(*store);
        boardSystem = world->AddSystem<BoardSystem>();
        boardSystem->SetActionTables({});
        world->AddSystem<TerrainSystem>();
        unittest::AddBoardEntities(*store, {.width = 6, .height = 3});
        world->UpdateStep();
        board = &boardSystem->GetBoard();
        ASSERT_TRUE(board->IsBuilt());
    }

    void TearDown() override
    {
        world.reset();
        GLTest::TearDown();
    }

    void Raise(std::int32_t kind, std::int32_t column, std::int32_t row)
    {
        events->Publish(EventManager::New<EVENT::CreateTerrain>(kind, std::uint8_t{1}, column, row));
    }

    // Steps until `seconds` of game time have passed since the board was built.
    void RunTo(double seconds)
    {
        while (clock + GetDeltaTime() / 2.0 < seconds) {
            world->UpdateStep();
            clock += GetDeltaTime();
        }
    }

    std::vector<Entity> TerrainEntities()
    {
        EntityQuery query{With<TerrainData>(), With<TempGridData>()};
        store->RefreshQuery(query);
        return query.GetEntities();
    }

    // A unit on the left edge can walk to the right edge.
    bool Crossable() { return !board->FindPath(0, 1, 5, 1, 1).empty(); }

    std::uint8_t TypeOf(std::int32_t column, std::int32_t row) { return board->FindTile(column, row)->TerrainType; }

    std::unique_ptr<World> world;
    EntityManager* store = nullptr;
    EventManager* events = nullptr;
    BoardSystem* boardSystem = nullptr;
    BoardGraph* board = nullptr;
    double clock = 0.0;
};

// A wall (10 s) across the middle column and burning ground (5 s) over it: the
// ground expiring hands the tiles back to the wall, not to empty ground.
TEST_F(Terrain, AWallOutlivingTheFlamesOnItKeepsBlockingUntilItExpires)
{
    struct Case {
        const char* name;
        double flamesAt;   // seconds after the wall
        double flamesGone; // a moment after the flames expire
    };
    const Case cases[] = {
        {"flames on the new wall", 0.0, 5.1},
        {"flames on an old wall", 3.0, 8.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        Raise(kWall, 3, 1);
        ASSERT_EQ(TerrainEntities().size(), 3u);
        ASSERT_FALSE(Crossable());
        RunTo(c.flamesAt);
        Raise(kFlames, 3, 1);
        ASSERT_EQ(TerrainEntities().size(), 12u);

        RunTo(c.flamesGone);
        EXPECT_EQ(TerrainEntities().size(), 3u);
        for (std::int32_t row = 0; row < 3; ++row) {
            EXPECT_EQ(TypeOf(3, row), ToByte(TerrainType::TempUnpassable)) << "row " << row;
            EXPECT_EQ(TypeOf(2, row), ToByte(TerrainType::Empty)) << "row " << row;
            EXPECT_EQ(TypeOf(4, row), ToByte(TerrainType::Empty)) << "row " << row;
        }
        EXPECT_FALSE(Crossable()) << "through the standing wall";
        RunTo(9.9);
        EXPECT_FALSE(Crossable());

        RunTo(10.1);
        EXPECT_TRUE(TerrainEntities().empty());
        for (std::int32_t row = 0; row < 3; ++row)
            EXPECT_EQ(TypeOf(3, row), ToByte(TerrainType::Empty)) << "row " << row;
        EXPECT_TRUE(Crossable());
    }
}

// Walkable ground raised on, beside or under a wall across the middle column
// never opens it: after every raise and every step of the wall's 10 s the
// left edge cannot reach the right edge, and once the wall is gone it can.
TEST_F(Terrain, NoGroundRaisedWithAWallOpensItAtAnyMomentOfItsLife)
{
    constexpr std::int32_t kSpikes = 2;
    constexpr std::int32_t kSlow = 3;
    struct Raising {
        double at;
        std::int32_t kind, column, row;
    };
    struct Case {
        const char* name;
        std::vector<Raising> raisings; // in time order, the wall among them
        double wallAt;
    };
    const Case cases[] = {
        {"flames on the new wall", {{0.0, kWall, 3, 1}, {0.0, kFlames, 3, 1}}, 0.0},
        {"flames on an old wall", {{0.0, kWall, 3, 1}, {3.0, kFlames, 3, 1}}, 0.0},
        {"flames twice, the second outliving the wall",
         {{0.0, kWall, 3, 1}, {2.0, kFlames, 3, 1}, {6.0, kFlames, 3, 1}}, 0.0},
        {"spikes around a tile beside the wall", {{0.0, kWall, 3, 1}, {1.0, kSpikes, 4, 1}}, 0.0},
        {"slow ground on the wall", {{0.0, kWall, 3, 1}, {1.0, kSlow, 3, 1}}, 0.0},
        {"flames, then the wall on them", {{0.0, kFlames, 3, 1}, {1.0, kWall, 3, 1}}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        const double wallEnds = c.wallAt + 10.0;
        bool wallRaised = false;
        double openedAt = -1.0;
        const auto check = [&] {
            if (wallRaised && openedAt < 0.0 && Crossable())
                openedAt = clock;
        };
        const auto runTo = [&](double seconds) {
            while (clock + GetDeltaTime() / 2.0 < seconds) {
                world->UpdateStep();
                clock += GetDeltaTime();
                check();
            }
        };
        for (const Raising& r : c.raisings) {
            runTo(r.at);
            Raise(r.kind, r.column, r.row);
            wallRaised = wallRaised || r.kind == kWall;
            check();
        }
        ASSERT_TRUE(wallRaised);
        runTo(wallEnds - 0.05);
        EXPECT_LT(openedAt, 0.0) << "crossed the wall at " << openedAt << " s";
        for (std::int32_t row = 0; row < 3; ++row)
            EXPECT_EQ(TypeOf(3, row), ToByte(TerrainType::TempUnpassable)) << "row " << row;

        RunTo(wallEnds + 0.1);
        for (std::int32_t row = 0; row < 3; ++row)
            EXPECT_NE(TypeOf(3, row), ToByte(TerrainType::TempUnpassable)) << "row " << row;
        EXPECT_TRUE(Crossable()) << "after the wall";
    }
}

// Flames raised on a wall that expires first: the tiles burn on (and can be
// crossed) until the flames end, then they are empty.
TEST_F(Terrain, AWallExpiringUnderLongerFlamesLeavesTheTilesBurning)
{
    Raise(kWall, 3, 1);
    RunTo(6.0);
    Raise(kFlames, 3, 1);
    RunTo(10.1);
    ASSERT_EQ(TerrainEntities().size(), 9u);
    for (std::int32_t row = 0; row < 3; ++row)
        EXPECT_EQ(TypeOf(3, row), ToByte(TerrainType::Damaging)) << "row " << row;
    EXPECT_TRUE(Crossable());
    RunTo(11.1);
    EXPECT_TRUE(TerrainEntities().empty());
    for (std::int32_t row = 0; row < 3; ++row)
        EXPECT_EQ(TypeOf(3, row), ToByte(TerrainType::Empty)) << "row " << row;
}

// Two burning grounds raised together on the same tiles end in the same step:
// neither keeps the tile for the other.
TEST_F(Terrain, OverlappingTerrainEndingTogetherEmptiesTheTile)
{
    Raise(kFlames, 3, 1);
    Raise(kFlames, 3, 1);
    ASSERT_EQ(TerrainEntities().size(), 18u);
    RunTo(5.1);
    EXPECT_TRUE(TerrainEntities().empty());
    for (std::int32_t column = 2; column <= 4; ++column)
        for (std::int32_t row = 0; row < 3; ++row)
            EXPECT_EQ(TypeOf(column, row), ToByte(TerrainType::Empty)) << column << ", " << row;
}

// Burning ground is laid clear, turns opaque once it is 0.4 s old, stays so,
// and loses 2 x dt of alpha every step of its last half second.
TEST_F(Terrain, GroundTurnsOpaqueAtFourTenthsAndFadesOverItsLastHalfSecond)
{
    Raise(kFlames, 3, 1);
    const std::vector<Entity> tiles = TerrainEntities();
    ASSERT_EQ(tiles.size(), 9u);
    const Entity tile = tiles.front();
    const auto alpha = [&] { return store->GetComponent<Renderer>(tile).alpha; };
    const auto age = [&] { return store->GetComponent<TempGridData>(tile).ElapsedTime; };
    EXPECT_EQ(alpha(), 0.0f);

    const float dt = static_cast<float>(GetDeltaTime());
    int fadingSteps = 0;
    float previous = alpha();
    while (store->IsAlive(tile)) {
        world->UpdateStep();
        if (!store->IsAlive(tile))
            break;
        const float e = age();
        if (e < TerrainSystem::kOpaqueAt) {
            ASSERT_EQ(alpha(), 0.0f) << "at " << e;
        } else if (e < 5.0f - TerrainSystem::kFadeTime) {
            ASSERT_EQ(alpha(), 1.0f) << "at " << e;
        } else {
            ASSERT_NEAR(alpha(), previous - 2.0f * dt, 1e-5f) << "at " << e;
            ++fadingSteps;
        }
        previous = alpha();
        ASSERT_LT(e, 5.0f);
    }
    // Half a second of steps, faded to (about) nothing before it goes.
    EXPECT_NEAR(fadingSteps, static_cast<int>(0.5f / dt), 1);
    EXPECT_NEAR(previous, 0.0f, 4.0f * dt);
}

} // namespace
