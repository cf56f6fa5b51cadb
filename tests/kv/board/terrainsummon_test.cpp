// Terrain raised by CreateTerrain and enemies made by SummonUnit: the tiles
// each kind touches and rejects, the entities and effects it makes, and the
// components of every summoned class.
#include "UnitScenes.h"

#include "kv/app/World.h"
#include "kv/board/ActionPresets.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/CreateTerrain.h"
#include "kv/board/EffectsEvent.h"
#include "kv/board/SummonEnemy.h"
#include "kv/board/TerrainTextures.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/GLTestContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace KV;
using namespace KV::COMPONENT;

// Keeps a copy of every EffectsEvent heard, in arrival order; tests clear effects before the step
// they check, so index 0 is that step's first effect.
struct EffectProbe {
    std::vector<EVENT::EffectsEvent> effects;
    void OnEffect(EVENT::EffectsEvent* e) { effects.push_back(*e); }
};

// Each test gets a new world holding a BoardSystem over a 10 x 5 board built from scene entities,
// with every EffectsEvent recorded by probe.
class BoardParts : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        SetTimeScale(1.0);
        world = std::make_unique<World>();
        store = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
        unittest::RegisterUnitComponents(*store);
        system = world->AddSystem<BoardSystem>();
        system->SetActionTables({});
        // The probe subscribes before any terrain or summon exists, so every effect published
        // later in the test is recorded.
        events->Subscribe(&probe, &EffectProbe::OnEffect);
        unittest::AddBoardEntities(*store, {.width = 10, .height = 5});
        // One step lets the board system build its graph from the entities just added; the board
        // pointer is only taken after it, and IsBuilt guards every test that follows.
        world->UpdateStep();
        board = &system->GetBoard();
        ASSERT_TRUE(board->IsBuilt());
    }

    void TearDown() override {
        // The world is destroyed first, so its systems go while the GL test context is still in
        // place.
        world.reset();
        GLTest::TearDown();
    }

    // CreateTerrain takes the weight before the column and row. The tests read tiles and entities
    // right after this call, with no update step between.
    void Raise(std::int32_t kind, std::int32_t column, std::int32_t row, std::uint8_t weight = 200) {
        events->Publish(EventManager::New<EVENT::CreateTerrain>(kind, weight, column, row));
    }

    // Builds a new query that needs all of Ts, refreshes it against the store and returns its
    // matches in query order.
    template <class... Ts>
    std::vector<Entity> With() {
        EntityQuery query{KV::With<Ts>()...};
        store->RefreshQuery(query);
        return query.GetEntities();
    }

    // Distinct (column, row) pairs of terrain entities. Two entities on one tile count once, which
    // is why the overlap test counts entities instead.
    std::set<TileIndex> TerrainTiles() {
        std::set<TileIndex> tiles;
        for (const Entity e : With<TerrainData, GridData>()) {
            const GridData grid = store->GetComponent<GridData>(e);
            tiles.insert({grid.XPos, grid.YPos});
        }
        return tiles;
    }

    // Declared before world, so it is destroyed after it and outlives the subscription made in
    // SetUp.
    EffectProbe probe;
    std::unique_ptr<World> world;
    // These point into the world and are valid only until TearDown resets it; board refers to the
    // graph held by system.
    EntityManager* store = nullptr;
    EventManager* events = nullptr;
    BoardSystem* system = nullptr;
    BoardGraph* board = nullptr;
};

// --- terrain -------------------------------------------------------------

TEST_F(BoardParts, EachTerrainKindRaisesItsShapeWithItsTextureLifeAndEffect) {
    // One kind raised at (4, 2) with weight 255: the tiles it should cover, the TerrainType they
    // get, and the texture, alpha, lifetime, effect ID, effect variant and animation of its
    // entities.
    struct Row {
        std::int32_t kind;
        std::set<TileIndex> tiles;
        std::uint8_t terrain;
        std::string texture;
        float alpha, life;
        std::uint8_t effect, direction;
        bool animated;
    };
    // Shapes around (4, 2). line is column 4, rows 1 to 3. block is columns 3 to 5 by rows 1 to 3,
    // 9 tiles. ring is block without its centre, 8 tiles.
    const std::set<TileIndex> line{{4, 1}, {4, 2}, {4, 3}};
    std::set<TileIndex> block;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            block.insert({4 + dx, 2 + dy});
    std::set<TileIndex> ring = block;
    ring.erase({4, 2});
    // Kinds 0 and 3 raise the same line with the same texture and lifetime but mark tiles 5 and 4.
    // Kinds 1 and 2 are animated, with alpha 0 and lifetime 5.
    const Row rows[] = {
        {0, line, 5, "Resources\\Textures\\Terrain\\Rock.dds", 1.0f, 10.0f, 10, 2, false},
        {1, block, 2, "Resources\\Textures\\VFX\\FlameGrounds.dds", 0.0f, 5.0f, 15, 4, true},
        {2, ring, 3, "Resources\\Textures\\VFX\\Spike.dds", 0.0f, 5.0f, 17, 4, true},
        {3, line, 4, "Resources\\Textures\\Terrain\\Rock.dds", 1.0f, 10.0f, 10, 2, false},
        {7, line, 6, "", 1.0f, 10.0f, 10, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // Each row starts over: the store is emptied, the board entities re-added and one step
        // rebuilds the graph, so no terrain from an earlier row remains.
        store->Clear();
        unittest::AddBoardEntities(*store, {.width = 10, .height = 5});
        world->UpdateStep();
        probe.effects.clear();
        // Weight 255 differs from the default 200, so the GridWeight check shows this raise's own
        // weight reached every tile.
        Raise(row.kind, 4, 2, 255);
        EXPECT_EQ(TerrainTiles(), row.tiles);
        for (const auto& [c, r] : row.tiles) {
            EXPECT_EQ(board->GetTile(c, r).TerrainType, row.terrain);
            EXPECT_EQ(board->GetTile(c, r).GridWeight, 255);
        }
        // Only the wall blocks the centre tile for pathfinding; the other kinds leave it at 0.
        EXPECT_EQ(board->GetTile(4, 2).PathfindingType, row.kind == 0 ? 1 : 0);
        // One effect per raised tile: 3 for a line, 9 for the flame block.
        ASSERT_EQ(probe.effects.size(), row.tiles.size());
        EXPECT_EQ(probe.effects[0].EffectID, row.effect);
        EXPECT_EQ(probe.effects[0].Variant, row.direction);
        // Components are read from the first terrain entity in query order. TerrainWeight stays 1
        // even though the raise passed 255.
        const Entity first = With<TerrainData>().front();
        const Renderer renderer = store->GetComponent<Renderer>(first);
        EXPECT_EQ(renderer.GetTexture(), row.texture);
        EXPECT_EQ(renderer.alpha, row.alpha);
        EXPECT_EQ(store->GetComponent<TempGridData>(first).LifeTime, row.life);
        EXPECT_EQ(store->HasComponent<SpriteSheetAnimation>(first), row.animated);
        EXPECT_EQ(store->GetComponent<TerrainData>(first).TerrainWeight, 1);
    }
}

// A wall raised at (4, 2) makes its first entity on (4, 1), the top of its line, so positions are
// measured against that tile's centre.
TEST_F(BoardParts, TerrainPlacementAndEffectFollowTheTile) {
    Raise(0, 4, 2);
    const KMFLOAT2 centre = board->TileToWorld(4, 1);
    const KMFLOAT3 size = board->GetTileSize();
    const Entity wall = With<TerrainData>().front();
    const Transform transform = store->GetComponent<Transform>(wall);
    EXPECT_EQ(store->GetComponent<GridData>(wall).YPos, 1);
    EXPECT_FLOAT_EQ(transform.position.x, centre.x);
    EXPECT_FLOAT_EQ(transform.position.z, -0.61f);
    EXPECT_FLOAT_EQ(transform.scale.x, size.x);
    // Terrain sits at depth -0.61 and its effect at -0.60, 0.01 in front. The effect is 50 above
    // the tile centre and 1.5 tiles wide, for example 150 for a width of 100, with lifetime 1.
    EXPECT_FLOAT_EQ(probe.effects[0].Position.y, centre.y + 50.0f);
    EXPECT_FLOAT_EQ(probe.effects[0].Position.z, -0.61f + 0.01f);
    EXPECT_FLOAT_EQ(probe.effects[0].Scale.x, size.x * 1.5f);
    EXPECT_FLOAT_EQ(probe.effects[0].LifeTime, 1.0f);

    // Flames at (7, 2) cover columns 6 to 8 and miss the wall in column 4. Requiring
    // SpriteSheetAnimation as well leaves the unanimated wall entities out.
    Raise(1, 7, 2);
    const std::vector<Entity> flames = With<TerrainData, SpriteSheetAnimation>();
    ASSERT_FALSE(flames.empty());
    const SpriteSheetAnimation flame = store->GetComponent<SpriteSheetAnimation>(flames.front());
    EXPECT_STREQ(flame.currentClip, "Fire Ground");
    EXPECT_EQ(store->GetComponent<Transform>(flames.front()).scale.y, size.y * 2.0f);
}

TEST_F(BoardParts, RejectedTilesAreSkippedButTheRingStopsAtItsFirst) {
    // A raise on a fresh board, after prepare has edited the graph, and the count of distinct
    // tiles that should get terrain.
    struct Row {
        const char* name;
        std::int32_t kind, column, row;
        std::function<void(BoardGraph&)> prepare;
        std::size_t raised;
    };
    // A wall at row 0 spans rows -1 to 1 and loses the off-board row. A wall over the occupied (4,
    // 3) skips that tile. Both rows give 2. Flames cover all 9 tiles despite the unit. Spikes walk
    // the ring from its top-left tile, so from column 0 the first tile (-1, 1) is off the board
    // and nothing is raised. Kind 3 skips a tile that already has type 6.
    const Row rows[] = {
        {"wall on row 0 loses the tile below", 0, 4, 0, {}, 2},
        {"wall skips the tile a unit holds", 0, 4, 2, [](BoardGraph& g) { g.SetOccupant(4, 3, 0, 1); }, 2},
        {"flame ignores units", 1, 4, 2, [](BoardGraph& g) { g.SetOccupant(4, 3, 0, 1); }, 9},
        {"spikes at column 0 start outside: nothing", 2, 0, 2, {}, 0},
        {"spikes stop at an unpassable tile", 2, 4, 2,
         [](BoardGraph& g) { g.SetTerrain(3, 2, 0, 1, 1); }, 1}, // (3, 1), then (3, 2) stops it
        {"terrain 6 already there is skipped", 3, 4, 2, [](BoardGraph& g) { g.SetTerrain(4, 2, 6, 1, 1); }, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store->Clear();
        unittest::AddBoardEntities(*store, {.width = 10, .height = 5});
        world->UpdateStep();
        // prepare runs after the step, so it edits the built graph that the raise will read.
        if (row.prepare)
            row.prepare(*board);
        Raise(row.kind, row.column, row.row);
        EXPECT_EQ(TerrainTiles().size(), row.raised);
    }
}

TEST_F(BoardParts, FlameUnderAUnitStaysBlockedUntilTheUnitLeaves) {
    board->SetOccupant(4, 2, 0, 1);
    Raise(1, 4, 2, 255);
    EXPECT_EQ(board->GetTile(4, 2).TerrainType, 2);
    EXPECT_EQ(board->GetTile(4, 2).PathfindingType, 1);
    board->SetOccupant(4, 2, 2, 1);
    EXPECT_EQ(board->GetTile(4, 2).PathfindingType, 0);
    EXPECT_EQ(board->GetTile(4, 2).GridWeight, 255);
}

// A wall stands in column 4 (rows 1 to 3); other terrain raised over it makes
// its entities and takes the weight, but the wall's tiles keep their type and
// stay blocked. A wall raised over walkable terrain blocks at once.
TEST_F(BoardParts, TerrainRaisedOnAWallLeavesItBlocked) {
    // The first raise is at (4, 2) with weight 200, the second at (secondColumn, 2) with weight
    // 255. raised counts entities rather than tiles, because overlapping raises each make their
    // own.
    struct Row {
        const char* name;
        std::int32_t firstKind, secondKind, secondColumn;
        std::size_t raised; // terrain entities after both
    };
    // Second raises keep their full shapes here: 9 flames, 8 spikes around (5, 2) including the
    // three wall tiles, and 3 for each line kind. The last row raises the wall second, over 9
    // flames.
    const Row rows[] = {
        {"flames on the wall", 0, 1, 4, 3 + 9},
        {"spikes around the tile right of the wall", 0, 2, 5, 3 + 8},
        {"slow ground on the wall", 0, 3, 4, 3 + 3},
        {"kind 7 on the wall", 0, 7, 4, 3 + 3},
        {"a second wall on the wall", 0, 0, 4, 3 + 3},
        {"the wall on flames", 1, 0, 4, 9 + 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store->Clear();
        unittest::AddBoardEntities(*store, {.width = 10, .height = 5});
        world->UpdateStep();
        Raise(row.firstKind, 4, 2, 200);
        Raise(row.secondKind, row.secondColumn, 2, 255);
        EXPECT_EQ(With<TerrainData>().size(), row.raised);
        // In every row the wall's three tiles end as type 5, blocked, with the later raise's
        // weight of 255, whatever kind came second.
        for (std::int32_t r = 1; r <= 3; ++r) {
            const BoardNode& node = board->GetTile(4, r);
            EXPECT_EQ(node.TerrainType, 5) << "row " << r;
            EXPECT_EQ(node.PathfindingType, 1) << "row " << r;
            EXPECT_EQ(node.GridWeight, 255) << "row " << r;
        }
    }
}

// --- summons -------------------------------------------------------------

TEST_F(BoardParts, EverySummonedClassGetsItsNumbersAndASheetOfItsOwn) {
    // Expected values for one summoned class: stats, stored y offset, speeds, mass, AABB half
    // height, transform scale, idle texture, and the preset whose actions the unit should receive.
    struct Row {
        std::uint8_t classType;
        float health, phy, mag;
        std::int32_t range;
        float yOffset, moveSpeed, attackSpeed, mass, halfHeight;
        KMFLOAT3 scale;
        const char* texture;
        ActionList (*preset)();
    };
    const Row rows[] = {
        {0, 100, 20, 0, 1, 90, 1.0f, 1.0f, 1, 90, {300, 300, 1},
         "Resources\\Textures\\Characters\\Enemy\\Warrior\\Enemy_Idle.dds", &EnemyWarriorPreset},
        {1, 400, 0, 20, 12, 90, 1.0f, 2.0f, 200, 100, {300, 300, 1},
         "Resources\\Textures\\Characters\\Enemy\\Necromancer\\NecromancerIdle.dds", &EnemyHealerPreset},
        {2, 120, 20, 0, 5, 90, 1.0f, 2.0f, 200, 90, {350, 315, 1},
         "Resources\\Textures\\Characters\\Enemy\\CrossbowMan\\CrossbowmanIdle.dds", &EnemyCrossbowManPreset},
        {3, 75, 10, 0, 1, 120, 0.5f, 1.0f, 1, 130, {400, 400, 1},
         "Resources\\Textures\\Characters\\Enemy\\Calvalry\\Cavalry_Idle.dds", &EnemyCavalryPreset},
    };
    // Sprite sheet ids across the four classes; four distinct ids show that no two classes share a
    // sheet.
    std::set<std::uint64_t> sheets;
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.classType));
        // Columns 1, 3, 5 and 7 on row 3 give each summon its own tile, so it can be found again
        // by XPos.
        const std::int32_t column = 1 + 2 * row.classType;
        probe.effects.clear();
        // The store is not cleared between rows, so class n's summon is unit n + 1. Effect ID 13
        // returns as the only effect, and false keeps the class preset rather than IdlePreset.
        system->SummonUnit(row.classType, column, 3, 13, false);
        std::vector<Entity> units = With<AIData>();
        ASSERT_EQ(units.size(), row.classType + 1u);
        Entity unit{};
        for (const Entity e : units)
            if (store->GetComponent<GridData>(e).XPos == column)
                unit = e;
        const Stats stats = store->GetComponent<Stats>(unit);
        EXPECT_EQ(stats.CurrentHealth, row.health);
        EXPECT_EQ(stats.BaseHealth, row.health);
        EXPECT_EQ(stats.PhyAtt, row.phy);
        EXPECT_EQ(stats.MagAtt, row.mag);
        EXPECT_EQ(stats.Range, row.range);
        EXPECT_EQ(stats.Defence, 10.0f);
        EXPECT_EQ(store->GetComponent<GridData>(unit).YOffset, row.yOffset);
        const Movement movement = store->GetComponent<Movement>(unit);
        EXPECT_EQ(movement.MovementSpeed, row.moveSpeed);
        EXPECT_EQ(movement.AttackSpeed, row.attackSpeed);
        EXPECT_EQ(store->GetComponent<PhyObjProperties>(unit).Mass, row.mass);
        EXPECT_EQ(store->GetComponent<PhyObjProperties>(unit).Layer, 2);
        EXPECT_EQ(store->GetComponent<AABB>(unit).HalfHeight, row.halfHeight);
        EXPECT_TRUE(store->HasComponent<TAG::PhyNonStaticObj>(unit));
        EXPECT_TRUE(store->HasComponent<Metrics>(unit));
        const Transform transform = store->GetComponent<Transform>(unit);
        const KMFLOAT2 centre = board->TileToWorld(column, 3);
        EXPECT_EQ(transform.position.x, centre.x);
        // The transform and the effect sit 90 above the tile centre for every class, even class 3,
        // whose stored YOffset is 120.
        EXPECT_EQ(transform.position.y, centre.y + 90.0f);
        EXPECT_EQ(transform.scale.x, row.scale.x);
        EXPECT_EQ(transform.scale.y, row.scale.y);
        EXPECT_EQ(store->GetComponent<Renderer>(unit).GetTexture(), row.texture);
        EXPECT_EQ(store->GetComponent<ActionList>(unit).Actions, row.preset().Actions);
        const AIData ai = store->GetComponent<AIData>(unit);
        // Each summon starts mid-action, with CurrAction 2 and a 0.5 timer.
        EXPECT_TRUE(ai.IsInAction);
        EXPECT_EQ(ai.CurrAction, 2);
        EXPECT_EQ(ai.TotalTimer, 0.5f);
        const CharacterData character = store->GetComponent<CharacterData>(unit);
        EXPECT_EQ(character.FractionType, 1);
        EXPECT_EQ(character.ClassType, row.classType);
        const SpriteSheetAnimation animation = store->GetComponent<SpriteSheetAnimation>(unit);
        EXPECT_STREQ(animation.currentClip, "IDLE LEFT");
        EXPECT_FALSE(SpriteClipLibrary::Instance().GetClips(animation.spriteSheetId).empty());
        sheets.insert(animation.spriteSheetId);
        const BoardNode& tile = board->GetTile(column, 3);
        // The tile takes the unit's side 1 and is blocked for pathfinding.
        EXPECT_EQ(tile.FractionType, 1);
        EXPECT_EQ(tile.PathfindingType, 1);
        ASSERT_EQ(probe.effects.size(), 1u);
        EXPECT_EQ(probe.effects[0].EffectID, 13);
        EXPECT_EQ(probe.effects[0].Position.y, centre.y + 90.0f);
        // The effect scale is 200 for every class, whatever the unit's own scale.
        EXPECT_EQ(probe.effects[0].Scale.x, 200.0f);
    }
    EXPECT_EQ(sheets.size(), 4u);
}

TEST_F(BoardParts, SummonsOffTheBoardOrOfAnUnknownClassMakeNothing) {
    // Column -1 is off the board. This call runs before capture starts, so only the unknown class
    // 5 is expected to print, one line.
    system->SummonUnit(0, -1, 2, 13, false);
    testing::internal::CaptureStdout();
    system->SummonUnit(5, 2, 2, 13, false);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    EXPECT_TRUE(With<AIData>().empty());
    EXPECT_TRUE(probe.effects.empty());
    EXPECT_EQ(board->GetTile(2, 2).FractionType, 2) << "an unknown class occupies nothing";
}

TEST_F(BoardParts, SummonEventsBecomeUnitsAtTheEndOfTheNextUpdateAndThePresetFlagOnlyIdles) {
    // A SummonEnemy event for class 1 at (2, 3) makes nothing while it is published. One
    // UpdateStep later the unit exists with class 1's health of 400.
    events->Publish(EventManager::New<EVENT::SummonEnemy>(std::uint8_t{1}, 2, 3));
    EXPECT_TRUE(With<AIData>().empty());
    world->UpdateStep();
    ASSERT_EQ(With<AIData>().size(), 1u);
    EXPECT_EQ(store->GetComponent<Stats>(With<AIData>().front()).CurrentHealth, 400.0f);

    // A direct call acts at once; true gives the unit IdlePreset actions in place of its class
    // preset.
    system->SummonUnit(0, 6, 1, 13, true);
    for (const Entity e : With<AIData>())
        if (store->GetComponent<GridData>(e).XPos == 6) {
            EXPECT_EQ(store->GetComponent<ActionList>(e).Actions, IdlePreset().Actions);
        }
    // Occupants are not checked: a second summon stands on the same tile.
    system->SummonUnit(2, 6, 1, 13, false);
    // Three units: the event's, the idle one, and the one sharing its tile.
    EXPECT_EQ(With<AIData>().size(), 3u);
}

} // namespace
