// The level flow in the whole game: levels entered as the overworld enters
// them, the wave state table, spawner timing, terrain ticks per side, the unit
// and boss panels, and the result scenes after a decided level.
#include "LevelEntry.h"

#include "game/events/OnBossEnd.h"
#include "game/events/OnBossStart.h"
#include "game/level/BlackScreenFadeSystem.h"
#include "game/level/BossHealthTag.h"
#include "game/level/BossHudSystem.h"
#include "game/level/BossTag.h"
#include "game/level/BossUITag.h"
#include "game/level/EndWave.h"
#include "game/level/HUDSystem.h"
#include "game/level/SpawnerComponent.h"
#include "game/level/SpawnerSystem.h"
#include "game/level/TerrainSystem.h"
#include "game/level/WaveSystem.h"
#include "game/menus/OverworldSystem.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/board/AIData.h"
#include "kv/board/BoardGraph.h"
#include "kv/board/BoardNode.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/CharacterData.h"
#include "kv/board/CreateTerrain.h"
#include "kv/board/GridData.h"
#include "kv/board/GridTile.h"
#include "kv/board/InflictDamage.h"
#include "kv/board/InflictStun.h"
#include "kv/board/Stats.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/physics/AABB.h"
#include "kv/board/Movement.h"
#include "kv/board/ActionList.h"
#include "kv/board/TerrainData.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/board/UnitTypes.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"
#include "kv/transform/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;
using namespace leveltest;

namespace {

// A spawner's member function as a plain function: calls through a member
// pointer held in a table read `this` from the wrong stack slot in GCC 12's
// AddressSanitizer build.
template <Entity (SpawnerSystem::*Spawn)(float, float, std::int32_t, std::int32_t)>
Entity CallSpawn(SpawnerSystem& spawner, float x, float y, std::int32_t column, std::int32_t row)
{
    // One instance per spawn method turns it into an ordinary function pointer that the tables
    // below can hold.
    return (spawner.*Spawn)(x, y, column, row);
}


// Side values as CharacterData::FractionType stores them: the player's units are 0 and the
// spawners' enemies are 1.
constexpr std::uint8_t kPlayer = 0;
constexpr std::uint8_t kEnemy = 1;

// Starts the whole game and keeps pointers to the systems the tests drive; they stay valid for one
// test, because each test builds its own game.
class LevelFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.HasContext());
        testing::internal::CaptureStdout();
        game.Start(7);
        world = &game.GetWorld();
        entities = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
        waves = world->GetSystem<WaveSystem>();
        spawners = world->GetSystem<SpawnerSystem>();
        board = world->GetSystem<BoardSystem>();
        hud = world->GetSystem<HUDSystem>();
        fades = world->GetSystem<BlackScreenFadeSystem>();
        testing::internal::GetCapturedStdout();
    }

    // The time scale is set back to 1 after every test, so a pause reached in one test does not
    // slow the next.
    void TearDown() override { SetTimeScale(1.0); }

    int PlayWithoutCards(const char* level, std::uint32_t seed);

    // Enters the level and returns what the entry printed.
    std::string Enter(const char* path)
    {
        testing::internal::CaptureStdout();
        EnterLevel(*world, path);
        return testing::internal::GetCapturedStdout();
    }

    // Steps, returning what they printed.
    std::string Run(int steps)
    {
        testing::internal::CaptureStdout();
        game.Step(steps);
        return testing::internal::GetCapturedStdout();
    }

    template <class... Ts>
    std::vector<Entity> All()
    {
        EntityQuery query{With<Ts>()...};
        entities->RefreshQuery(query);
        return query.GetEntities();
    }

    // Filters by side only, not by health: a dead unit counts as long as its entity exists.
    std::vector<Entity> Units(std::uint8_t fraction)
    {
        std::vector<Entity> found;
        for (const Entity unit : All<CharacterData, Stats>())
            if (entities->GetComponent<CharacterData>(unit).FractionType == fraction)
                found.push_back(unit);
        return found;
    }

    // 100000 damage is far above any health used here; the largest is the cavalry's 110. The unit
    // goes away during the following steps, not in this call.
    void Kill(std::uint8_t fraction)
    {
        for (const Entity unit : Units(fraction))
            events->Publish(EventManager::New<KV::EVENT::InflictDamage>(unit, 100000));
    }

    // Steps until `done` holds (true) or the cap is reached (false).
    template <class Done>
    bool StepUntil(Done done, int cap)
    {
        for (int i = 0; i < cap; ++i) {
            if (done())
                return true;
            game.Step(1);
        }
        return done();
    }

    // Removes every spawner record of the loaded level.
    void ClearSpawners()
    {
        // Only the spawner component is removed; the tile entities stay, so the board keeps all of
        // its cells.
        for (const Entity tile : All<SpawnerComponent>())
            entities->RemoveComponent<SpawnerComponent>(tile);
    }

    // Clears the spawners; returns the tile entity of (column, row).
    Entity ClearSpawnersAndFindTile(std::int32_t column, std::int32_t row)
    {
        ClearSpawners();
        for (const Entity tile : All<GridTile>()) {
            const GridTile record = entities->GetComponent<GridTile>(tile);
            if (record.X == column && record.Y == row)
                return tile;
        }
        return Entity();
    }

    LevelGame game;
    WorldCore* world = nullptr;
    EntityManager* entities = nullptr;
    EventManager* events = nullptr;
    WaveSystem* waves = nullptr;
    SpawnerSystem* spawners = nullptr;
    BoardSystem* board = nullptr;
    HUDSystem* hud = nullptr;
    BlackScreenFadeSystem* fades = nullptr;
};

// ---------------------------------------------------------------- waves

TEST_F(LevelFlow, TheFirstWaveIsLaunchedInTheFirstStepOfTheLevel)
{
    // The game steps at 60 steps per second; the test comments convert step counts into seconds
    // with that rate, for example 320 steps into 5.3 s.
    Enter(kLevel1);
    EXPECT_TRUE(waves->IsActive());
    EXPECT_EQ(spawners->GetWaveNumber(), 0);
    const std::string printed = Run(1);
    EXPECT_EQ(spawners->GetWaveNumber(), 1);
    EXPECT_TRUE(waves->IsWaveInProgress());
    // The launch's own line comes first, then the wave system's.
    EXPECT_NE(printed.find("Launch Wave 1\nAll enemy dieded\n"), std::string::npos) << printed;
    // Later steps launch nothing until the wave is cleared.
    Run(30);
    // Thirty more steps leave the wave number at 1: the wave is running and no enemy has been
    // killed.
    EXPECT_EQ(spawners->GetWaveNumber(), 1);
}

TEST_F(LevelFlow, ALevelWithoutSpawnersOrEnemiesIsWonInItsFirstStep)
{
    // With neither spawners nor saved enemies, the first step both launches wave 1 and finds the
    // enemy side empty.
    Enter(kLevel1);
    ClearSpawners();
    const std::string printed = Run(1);
    // EndWave from the spawner system, then the win and still the first launch.
    EXPECT_FALSE(waves->IsActive());
    EXPECT_TRUE(waves->HasWon());
    EXPECT_EQ(spawners->GetWaveNumber(), 1);
    EXPECT_NE(printed.find("last wave\n"), std::string::npos) << printed;
    // One fade panel to black for the single decided outcome.
    EXPECT_EQ(fades->GetToBlackPanels().size(), 1u);
}

TEST_F(LevelFlow, AClearedWaveLaunchesTheNextInTheSameStep)
{
    Enter(kLevel1);
    // Wave 1 spawns during its period and is announced at the period's end.
    ASSERT_TRUE(StepUntil([&] { return waves->IsAllSpawned(); }, 400));
    EXPECT_EQ(Units(kEnemy).size(), 3u);
    Kill(kEnemy);
    std::string printed;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (spawners->GetWaveNumber() == 2)
                return true;
            printed += Run(1);
            return false;
        },
        600));
    // Cleared and launched in one step: the flag went down and up together.
    EXPECT_TRUE(waves->IsWaveInProgress());
    EXPECT_FALSE(waves->IsAllSpawned());
    // The printed order shows that the clear and the launch happened in one step.
    EXPECT_NE(printed.find("WaveStarted \nLaunch Wave 2\nAll enemy dieded\n"), std::string::npos) << printed;
    EXPECT_TRUE(waves->IsActive());
}

TEST_F(LevelFlow, EndWaveMidWaveWinsAsSoonAsTheEnemiesAreGone)
{
    Enter(kLevel1);
    // By then the spawners with delays 0, 2.5 and 5 have fired, but the period of about 6 s has
    // not ended.
    Run(320); // 5.3 s: wave 1's warriors are out, its period is not over
    ASSERT_FALSE(waves->IsAllSpawned());
    events->Publish(EventManager::New<EndWave>());
    // EndWave takes effect at once and marks this wave as the last, so the next clear wins.
    EXPECT_TRUE(waves->IsLastWave());
    Kill(kEnemy);
    ASSERT_TRUE(StepUntil([&] { return !waves->IsActive(); }, 600));
    EXPECT_TRUE(waves->HasWon());
    EXPECT_EQ(fades->GetToBlackPanels().size(), 1u);
    // Losing the allies during the fade changes nothing.
    Kill(kPlayer);
    Run(60);
    EXPECT_TRUE(waves->HasWon());
}

TEST_F(LevelFlow, ATieIsALossWithOneFade)
{
    Enter(kLevel1);
    // Two steps let the first warrior spawn; the spawners are then removed so no later enemy keeps
    // the enemy side alive.
    Run(2);
    ClearSpawners();
    Kill(kEnemy);
    Kill(kPlayer);
    ASSERT_TRUE(StepUntil([&] { return !waves->IsActive(); }, 600));
    // Both sides went in the same step: the loss stands, and one panel fades.
    EXPECT_TRUE(board->AreAllEnemiesDead());
    EXPECT_TRUE(board->AreAllAlliesDead());
    EXPECT_FALSE(waves->HasWon());
    EXPECT_EQ(fades->GetToBlackPanels().size(), 1u);
    // After the fade the lose scene is reached, and 200 more steps do not move the game away from
    // it.
    ASSERT_TRUE(StepUntil([&] { return game.CurrentScene() == kGameLose; }, 300));
    Run(200);
    EXPECT_EQ(game.CurrentScene(), kGameLose);
}

TEST_F(LevelFlow, AWonLevelLeadsToItsResultSceneAndAdvancesTheChapter)
{
    struct Case {
        const char* level;
        const char* result;
    };
    // Level2 is the only level that leads to the credits win screen; Level1 and the tutorial both
    // lead to the plain one.
    for (const Case& c : {Case{kLevel1, kGameWin}, Case{kLevel2, kGameWinCredit}, Case{kTutorial2, kGameWin}}) {
        SCOPED_TRACE(c.level);
        OverworldSystem* overworld = world->GetSystem<OverworldSystem>();
        // Each case starts from progress 1 and checks that the win raises it to 2.
        overworld->SetProgress(1);
        Enter(c.level);
        Run(2);
        // The tutorial holds the board until its first card lands (played
        // through in the tutorial's own test); here the level's end alone counts.
        board->Enable();
        ClearSpawners(); // EndWave follows in the next step
        Kill(kEnemy);
        ASSERT_TRUE(StepUntil([&] { return game.CurrentScene() == c.result; }, 1000));
        EXPECT_TRUE(waves->HasWon()); // kept across the scene change
        EXPECT_FALSE(waves->IsActive());
        EXPECT_EQ(overworld->GetProgress(), 2);
    }
}

TEST_F(LevelFlow, LeavingALevelResetsEveryFlagButTheOutcome)
{
    Enter(kLevel1);
    Run(2);
    ClearSpawners();
    Kill(kEnemy);
    ASSERT_TRUE(StepUntil([&] { return !waves->IsActive(); }, 600));
    ASSERT_TRUE(waves->HasWon());
    testing::internal::CaptureStdout();
    // The scene change is published directly, as the overworld would ask for it.
    events->Publish(EventManager::New<::EVENT::ChangeScene>(SceneManager::OverWorldScene, false, false));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(waves->IsActive());
    EXPECT_FALSE(waves->IsLastWave());
    EXPECT_FALSE(waves->IsWaveInProgress());
    // The outcome survives leaving the level; only the run flags are reset.
    EXPECT_TRUE(waves->HasWon());
    EXPECT_FALSE(spawners->IsInGame());
    // The next level starts with its first wave pending and panels of its own.
    ASSERT_FALSE(hud->GetEntries().empty());
    Enter(kLevel2);
    // Entering Level2 drops the old panels. After one step the HUD holds only the player's two
    // units, because the delay-0 spawner fires a step later.
    EXPECT_TRUE(hud->GetEntries().empty());
    EXPECT_TRUE(waves->IsActive());
    Run(1);
    EXPECT_EQ(spawners->GetWaveNumber(), 1);
    EXPECT_EQ(hud->GetEntries().size(), 2u);
}

// ------------------------------------------------------------- spawners

TEST_F(LevelFlow, SpawnersFireAfterTheirDelayAndTheWaveIsAnnouncedAtThePeriodsEnd)
{
    // Level1's wave 1 spawners have delays 0, 2.5 and 5 s; each check below lands just before or
    // just after one of them.
    Enter(kLevel1);
    Run(1); // the launch
    EXPECT_TRUE(Units(kEnemy).empty());
    Run(1); // delay 0: the step after the launch
    EXPECT_EQ(Units(kEnemy).size(), 1u);
    // 142 steps in total, about 2.37 s.
    Run(140); // 2.4 s
    EXPECT_EQ(Units(kEnemy).size(), 1u);
    // 162 steps, about 2.7 s, which is past the 2.5 s delay.
    Run(20); // 2.7 s: delay 2.5
    EXPECT_EQ(Units(kEnemy).size(), 2u);
    Run(130); // 4.9 s
    EXPECT_EQ(Units(kEnemy).size(), 2u);
    // 308 steps, about 5.13 s, past the 5 s delay.
    Run(16); // 5.1 s: delay 5
    EXPECT_EQ(Units(kEnemy).size(), 3u);
    // Wave 2's spawners wait for their wave.
    EXPECT_EQ(All<SpawnerComponent>().size(), 6u);
    Run(46); // 5.9 s
    EXPECT_FALSE(waves->IsAllSpawned());
    // Around 364 steps, about 6.07 s, the period ends and the wave counts as fully spawned.
    const std::string printed = Run(10);
    EXPECT_TRUE(waves->IsAllSpawned());
    EXPECT_NE(printed.find("All spawn\n"), std::string::npos);
    EXPECT_LT(spawners->GetSpawnTimer(), 1.0f); // a new period began
}

TEST_F(LevelFlow, ASpawnerOfAnUnknownClassIsUsedUpAndOneOfDelaySixNeverFires)
{
    Enter(kLevel1);
    // Both tiles are found before any spawner is added; see ClearSpawnersAndFindTile.
    const Entity unknown = ClearSpawnersAndFindTile(24, 1);
    const Entity late = ClearSpawnersAndFindTile(24, 0);
    // Class 9 is above the highest class the level data allows, which is 4.
    entities->AddComponent(unknown, SpawnerComponent(9, 1, 0.0f));
    entities->AddComponent(late, SpawnerComponent(0, 1, 6.5f));
    // 800 steps are about 13.3 s, more than two spawn periods.
    Run(800);
    // The unknown class uses up its spawner without producing a unit, while the 6.5 s delay never
    // fits into a period of about 6 s.
    EXPECT_FALSE(entities->HasComponent<SpawnerComponent>(unknown));
    EXPECT_TRUE(entities->HasComponent<SpawnerComponent>(late));
    EXPECT_TRUE(Units(kEnemy).empty());
    // The late spawner keeps the level from ever ending.
    EXPECT_FALSE(waves->IsLastWave());
    EXPECT_TRUE(waves->IsActive());
}

TEST_F(LevelFlow, TheBossesCarryTheirTagsAndStartInTheirPose)
{
    Enter(kLevel1);
    Run(1);
    // The healer is spawned through SpawnHealer and, like the boss, carries a BossTag.
    const Entity healer = spawners->SpawnHealer(0.0f, 0.0f, 20, 4);
    const Entity boss = spawners->SpawnBoss(100.0f, 200.0f, 21, 4);
    EXPECT_EQ(entities->GetComponent<BossTag>(healer).Name(), "Deviriz");
    EXPECT_EQ(entities->GetComponent<BossTag>(boss).Name(), "Drask the Impaler");
    const AIData ai = entities->GetComponent<AIData>(boss);
    EXPECT_EQ(ai.CurrAction, ToByte(ActionType::BattleStart));
    EXPECT_EQ(std::string(entities->GetComponent<SpriteSheetAnimation>(boss).currentClip), "BATTLE_START LEFT");
    // The boss is spawned at y 200 and stands at 385, so its template raises it by 185.
    EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(boss).position.y, 385.0f);
    EXPECT_EQ(board->GetBoard().FindTile(21, 4)->FractionType, kEnemy);
    // The names survive the store's copies and a structural change.
    entities->AddComponent(boss, BossUITag());
    Run(2);
    EXPECT_EQ(entities->GetComponent<BossTag>(boss).Name(), "Drask the Impaler");
}

// The templates of the common enemies, spawned on tile (20, 4) at (100, 200).
TEST_F(LevelFlow, WarriorCrossbowManAndCavalrySpawnWithTheirTemplatesValues)
{
    using Entries = std::vector<std::pair<std::uint8_t, std::uint8_t>>; // action, filter
    // Each row holds the values one spawn template must produce: the transform, renderer, box and
    // body values first, then stats, movement and the expected action list as (action, filter)
    // pairs.
    const struct Row {
        const char* name;
        Entity (*spawn)(SpawnerSystem&, float, float, std::int32_t, std::int32_t);
        ClassType type;
        const char* texture;
        float scale, yOffset, halfWidth, halfHeight, boxOffsetX, boxOffsetY;
        float health, phyAtt, magAtt;
        std::int32_t range;
        float moveSpeed, attackSpeed, mass, restitution;
        Entries actions;
    } rows[] = {
        {"warrior", &CallSpawn<&SpawnerSystem::SpawnWarrior>, ClassType::Warrior,
         "Resources\\Textures\\Characters\\Enemy\\Warrior\\Enemy_Idle.dds", 300, 90, 50, 90, 0, -20, 100, 18, 0, 1, 1, 1, 1,
         0.9f, Entries{{1, 0}, {0, 13}, {2, 15}}},
        {"crossbow man", &CallSpawn<&SpawnerSystem::SpawnCrossbowMan>, ClassType::CrossbowMan,
         "Resources\\Textures\\Characters\\Enemy\\CrossbowMan\\CrossbowmanIdle.dds", 350, 90, 50, 90, 0, -20, 80, 20, 0, 5, 1,
         2, 200, 0.1f, Entries{{1, 13}, {0, 13}, {2, 15}}},
        {"cavalry", &CallSpawn<&SpawnerSystem::SpawnCavalry>, ClassType::Cavalry,
         "Resources\\Textures\\Characters\\Enemy\\Calvalry\\Cavalry_Idle.dds", 400, 120, 50, 130, 0, -20, 110, 25, 0, 1, 0.5f,
         1, 1, 0.9f, Entries{{1, 0}, {0, 13}, {7, 13}, {6, 13}, {5, 15}, {2, 15}}},
    };
    Enter(kLevel1);
    Run(1);
    // The column goes up by one per row, so every unit gets its own tile: 20, 21 and 22.
    std::int32_t column = 20;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Entity unit = row.spawn(*spawners, 100.0f, 200.0f, column, 4);
        ASSERT_TRUE(entities->IsAlive(unit));
        EXPECT_EQ(board->GetBoard().FindTile(column, 4)->FractionType, kEnemy);

        const Transform transform = entities->GetComponent<Transform>(unit);
        // The template's yOffset raises the sprite above the given y and is also stored as
        // GridData.YOffset below; z is always -0.6.
        EXPECT_EQ(transform.position, (KMFLOAT3{100.0f, 200.0f + row.yOffset, -0.6f}));
        EXPECT_EQ(transform.scale, (KMFLOAT3{row.scale, row.scale, 1.0f}));
        const Renderer renderer = entities->GetComponent<Renderer>(unit);
        EXPECT_EQ(renderer.GetTexture(), row.texture);
        EXPECT_EQ(renderer.alpha, 1.0f);
        EXPECT_EQ(renderer.GetMesh(), "Sprite");
        const SpriteSheetAnimation sprite = entities->GetComponent<SpriteSheetAnimation>(unit);
        EXPECT_STREQ(sprite.currentClip, "IDLE LEFT");
        EXPECT_EQ(sprite.currentFrame, 0u);
        EXPECT_TRUE(sprite.playing);
        const PhyObjProperties body = entities->GetComponent<PhyObjProperties>(unit);
        EXPECT_FLOAT_EQ(body.Mass, row.mass);
        EXPECT_FLOAT_EQ(body.Restitution, row.restitution);
        EXPECT_EQ(body.Layer, 2);
        EXPECT_FALSE(body.ResolveCollisiion);
        const AABB box = entities->GetComponent<AABB>(unit);
        EXPECT_FLOAT_EQ(box.HalfWidth, row.halfWidth);
        EXPECT_FLOAT_EQ(box.HalfHeight, row.halfHeight);
        EXPECT_EQ(box.PositionOffset, (KMFLOAT3{row.boxOffsetX, row.boxOffsetY, 0.0f}));

        const CharacterData character = entities->GetComponent<CharacterData>(unit);
        EXPECT_EQ(character.FractionType, kEnemy);
        EXPECT_EQ(character.ClassType, ToByte(row.type));
        EXPECT_EQ(character.Direction, ToByte(Direction::Left));
        const GridData grid = entities->GetComponent<GridData>(unit);
        EXPECT_EQ(grid.XPos, column);
        EXPECT_EQ(grid.YPos, 4);
        EXPECT_FLOAT_EQ(grid.XOffset, 0.0f);
        EXPECT_FLOAT_EQ(grid.YOffset, row.yOffset);
        const AIData ai = entities->GetComponent<AIData>(unit);
        EXPECT_TRUE(ai.IsActive && ai.IsInAction);
        EXPECT_FALSE(ai.HasAttacked || ai.IsDead);
        // A freshly spawned unit starts idle with TotalTimer 0.5 and no previous action.
        EXPECT_FLOAT_EQ(ai.TotalTimer, 0.5f);
        EXPECT_EQ(ai.PrevAction, ToByte(ActionType::Invalid));
        EXPECT_EQ(ai.CurrAction, ToByte(ActionType::Idle));
        const Stats stats = entities->GetComponent<Stats>(unit);
        EXPECT_FLOAT_EQ(stats.BaseHealth, row.health);
        EXPECT_FLOAT_EQ(stats.CurrentHealth, row.health);
        EXPECT_FLOAT_EQ(stats.PhyAtt, row.phyAtt);
        EXPECT_FLOAT_EQ(stats.BasePhyAtt, row.phyAtt);
        EXPECT_FLOAT_EQ(stats.MagAtt, row.magAtt);
        EXPECT_EQ(stats.Range, row.range);
        EXPECT_EQ(stats.BaseRange, row.range);
        EXPECT_FLOAT_EQ(stats.Defence, 10.0f);
        EXPECT_FLOAT_EQ(stats.BaseDefence, 10.0f);
        EXPECT_EQ(stats.Courage, 7);
        EXPECT_EQ(stats.Stamina, 5);
        EXPECT_EQ(stats.Faith, 3);
        EXPECT_EQ(stats.Weight, 0);
        EXPECT_FLOAT_EQ(stats.Variance, 0.25f);
        const Movement movement = entities->GetComponent<Movement>(unit);
        EXPECT_FLOAT_EQ(movement.MovementSpeed, row.moveSpeed);
        EXPECT_FLOAT_EQ(movement.AttackSpeed, row.attackSpeed);
        EXPECT_FLOAT_EQ(movement.Base_speed, 1.0f);
        EXPECT_FLOAT_EQ(movement.Speed, 1.0f);
        const ActionList list = entities->GetComponent<ActionList>(unit);
        // Every slot is compared, so any slot past the template's entries must still equal a
        // default ActionListEntry.
        for (std::size_t i = 0; i < ActionList::kSize; ++i) {
            const ActionListEntry expected = i < row.actions.size()
                                                 ? ActionListEntry(row.actions[i].first, row.actions[i].second, true,
                                                                   false, 0.0f)
                                                 : ActionListEntry();
            EXPECT_EQ(list.Actions[i], expected) << "entry " << i;
        }
        // Common enemies must not carry BossTag; otherwise the HUD would treat them as bosses and
        // give them no unit panel.
        EXPECT_FALSE(entities->HasComponent<BossTag>(unit));
        ++column;
    }
}

// -------------------------------------------------------------- terrain

TEST_F(LevelFlow, FlameGroundsBurnTheEnemyAboutThirtySevenPointsAndSpareTheAllies)
{
    Enter(kLevel1);
    Run(2); // the first warrior stands on (25, 5)
    const std::vector<Entity> enemies = Units(kEnemy);
    ASSERT_EQ(enemies.size(), 1u);
    const Entity enemy = enemies.front();
    Entity warrior;
    for (const Entity unit : Units(kPlayer))
        if (entities->GetComponent<CharacterData>(unit).ClassType == ToByte(ClassType::Warrior))
            warrior = unit;
    // Both held in place for the ground's whole life.
    events->Publish(EventManager::New<KV::EVENT::InflictStun>(enemy, 6.0f));
    events->Publish(EventManager::New<KV::EVENT::InflictStun>(warrior, 6.0f));
    Run(1);
    const GridData at = entities->GetComponent<GridData>(enemy);
    const float enemyBefore = entities->GetComponent<Stats>(enemy).CurrentHealth;
    const float warriorBefore = entities->GetComponent<Stats>(warrior).CurrentHealth;
    // One flame ground goes under the enemy and one at (8, 4), the tile that the checks below find
    // held by the player.
    events->Publish(EventManager::New<KV::EVENT::CreateTerrain>(1, std::uint8_t{1}, at.XPos, at.YPos));
    events->Publish(EventManager::New<KV::EVENT::CreateTerrain>(1, std::uint8_t{1}, 8, 4));
    // 18 terrain entities for two grounds, nine per ground.
    ASSERT_EQ(All<TerrainData>().size(), 18u);
    // 302 steps, a little over 5 s, outlast both grounds.
    Run(5 * 60 + 2);
    EXPECT_TRUE(All<TerrainData>().empty());
    const float lost = enemyBefore - entities->GetComponent<Stats>(enemy).CurrentHealth;
    // Only the enemy side burns: about 37 points over the ground's life, while the warrior's
    // health is unchanged.
    EXPECT_GE(lost, 36.0f);
    EXPECT_LE(lost, 38.0f);
    EXPECT_FLOAT_EQ(entities->GetComponent<Stats>(warrior).CurrentHealth, warriorBefore);
    // The ground is gone, the tiles under the units are still held.
    EXPECT_EQ(board->GetBoard().FindTile(at.XPos, at.YPos)->FractionType, kEnemy);
    EXPECT_EQ(board->GetBoard().FindTile(8, 4)->FractionType, kPlayer);
    // The player's tile stays held and unpassable after the ground expires, and the neighbouring
    // tile (9, 4) is left with empty terrain.
    EXPECT_EQ(board->GetBoard().FindTile(8, 4)->PathfindingType, ToByte(PathfindingType::Unpassable));
    EXPECT_EQ(board->GetBoard().FindTile(9, 4)->TerrainType, ToByte(TerrainType::Empty));
}

TEST_F(LevelFlow, GroundThatBurnsAlliesSparesTheEnemiesAndNothingTicksWhilePaused)
{
    Enter(kLevel1);
    Run(2);
    const Entity enemy = Units(kEnemy).front();
    Entity warrior;
    for (const Entity unit : Units(kPlayer))
        if (entities->GetComponent<CharacterData>(unit).ClassType == ToByte(ClassType::Warrior))
            warrior = unit;
    events->Publish(EventManager::New<KV::EVENT::InflictStun>(enemy, 10.0f));
    events->Publish(EventManager::New<KV::EVENT::InflictStun>(warrior, 10.0f));
    Run(1);
    const GridData at = entities->GetComponent<GridData>(enemy);
    // The ring lies around its centre: centred beside each unit, it covers it.
    events->Publish(EventManager::New<KV::EVENT::CreateTerrain>(2, std::uint8_t{1}, 9, 4));
    events->Publish(EventManager::New<KV::EVENT::CreateTerrain>(2, std::uint8_t{1}, at.XPos - 1, at.YPos));
    const float enemyBefore = entities->GetComponent<Stats>(enemy).CurrentHealth;
    const float warriorBefore = entities->GetComponent<Stats>(warrior).CurrentHealth;

    // The pause menu sets the time scale every step: pause through it.
    PauseMenuSystem* pause = world->GetSystem<PauseMenuSystem>();
    pause->tacticalPause = true;
    // 120 paused steps with no damage show that the ground does not tick while the game is paused.
    Run(120);
    EXPECT_FLOAT_EQ(entities->GetComponent<Stats>(warrior).CurrentHealth, warriorBefore);
    pause->tacticalPause = false;
    // One unpaused second costs the warrior between 6 and 8 points, while the enemy loses nothing.
    Run(60);
    const float lost = warriorBefore - entities->GetComponent<Stats>(warrior).CurrentHealth;
    EXPECT_GE(lost, 6.0f);
    EXPECT_LE(lost, 8.0f);
    EXPECT_FLOAT_EQ(entities->GetComponent<Stats>(enemy).CurrentHealth, enemyBefore);
}

// ------------------------------------------------------------------ HUD

TEST_F(LevelFlow, UnitPanelsFollowHealthAndGoWholeAtZero)
{
    Enter(kLevel1);
    // After three steps there are three panels: the two player units and the first warrior.
    Run(3); // the players' panels, then the first warrior's
    ASSERT_EQ(hud->GetEntries().size(), 3u);
    for (const HudEntry& entry : hud->GetEntries()) {
        const bool enemy = entities->GetComponent<CharacterData>(entry.unit).FractionType != kPlayer;
        EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(entry.root).position.x, enemy ? 60.0f : -60.0f);
        // Enemy panels sit at x 60 and player panels at -60, each with an x scale of 48/300*0.5 =
        // 0.08.
        EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(entry.root).scale.x, 48.0f / 300.0f * 0.5f);
    }
    const HudEntry player = hud->GetEntries().front();
    Stats stats = entities->GetComponent<Stats>(player.unit);
    stats.CurrentHealth = stats.BaseHealth * 0.5f;
    entities->SetComponent(player.unit, stats);
    Run(1);
    Transform fill = entities->GetComponent<Transform>(player.healthFill);
    // At half health the fill shrinks to 0.377 in y and moves down to y -4; at full health it
    // returns to kFillScaleY and y 7.5.
    EXPECT_NEAR(fill.scale.y, 0.37741935f, 1e-5f);
    EXPECT_NEAR(fill.position.y, -4.0f, 1e-4f);
    // Healed back to full: the build values.
    stats.CurrentHealth = stats.BaseHealth;
    entities->SetComponent(player.unit, stats);
    Run(1);
    fill = entities->GetComponent<Transform>(player.healthFill);
    EXPECT_NEAR(fill.scale.y, HUDSystem::kFillScaleY, 1e-6f);
    EXPECT_NEAR(fill.position.y, 7.5f, 1e-6f);
    // A unit without health to lose shows an empty bar, not a broken one.
    stats.BaseHealth = 0.0f;
    stats.CurrentHealth = 10.0f;
    entities->SetComponent(player.unit, stats);
    Run(1);
    fill = entities->GetComponent<Transform>(player.healthFill);
    EXPECT_FLOAT_EQ(fill.scale.y, 0.0f);
    EXPECT_TRUE(std::isfinite(fill.position.y));

    const HudEntry enemy = hud->GetEntries().back();
    events->Publish(EventManager::New<KV::EVENT::InflictDamage>(enemy.unit, 100000));
    // Two steps after the kill, all five panel entities are gone, but the entry itself remains in
    // the list.
    Run(2);
    for (const Entity element : {enemy.root, enemy.healthBack, enemy.energyBack, enemy.healthFill, enemy.classIcon})
        EXPECT_FALSE(entities->IsAlive(element));
    EXPECT_EQ(hud->GetEntries().size(), 3u); // the entry stays
}

// The class icon of each panel: melee, ranged (the healer too, when it is no
// boss), cavalry, and no picture for a boss class without its tag.
TEST_F(LevelFlow, EachUnitPanelShowsTheIconOfItsClass)
{
    Enter(kLevel1);
    Run(1);
    const std::string hudFolder = "Resources\\Textures\\HUD\\";
    const struct Row {
        const char* name;
        Entity (*spawn)(SpawnerSystem&, float, float, std::int32_t, std::int32_t);
        std::string icon;
    } rows[] = {
        {"warrior", &CallSpawn<&SpawnerSystem::SpawnWarrior>, hudFolder + "Melee.dds"},
        {"healer", &CallSpawn<&SpawnerSystem::SpawnHealer>, hudFolder + "Ranged.dds"},
        {"crossbow man", &CallSpawn<&SpawnerSystem::SpawnCrossbowMan>, hudFolder + "Ranged.dds"},
        {"cavalry", &CallSpawn<&SpawnerSystem::SpawnCavalry>, hudFolder + "Cavalry.dds"},
        {"boss class", &CallSpawn<&SpawnerSystem::SpawnBoss>, ""},
    };
    std::vector<Entity> units;
    std::int32_t column = 18;
    for (const Row& row : rows) {
        // Units take columns 18 to 22 on row 1. A removed BossTag makes the healer and the boss
        // class count as common units, so each gets a panel.
        const Entity unit = row.spawn(*spawners, 0.0f, 0.0f, column++, 1);
        if (entities->HasComponent<BossTag>(unit))
            entities->RemoveComponent<BossTag>(unit);
        units.push_back(unit);
    }
    Run(1);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto entry = std::find_if(hud->GetEntries().begin(), hud->GetEntries().end(),
                                        [&](const HudEntry& e) { return e.unit == units[i]; });
        ASSERT_NE(entry, hud->GetEntries().end()) << rows[i].name;
        EXPECT_EQ(entities->GetComponent<Renderer>(entry->classIcon).GetTexture(), rows[i].icon) << rows[i].name;
        // Every icon sits at the same local offset within its panel.
        EXPECT_EQ(entities->GetComponent<Transform>(entry->classIcon).position, (KMFLOAT3{1.0f, -26.5f, 0.01f}))
            << rows[i].name;
    }
    // The player's own units carry theirs too.
    for (const HudEntry& entry : hud->GetEntries()) {
        const CharacterData character = entities->GetComponent<CharacterData>(entry.unit);
        if (character.FractionType != kPlayer)
            continue;
        // Indexed by class type: classes 1 and 2 both show the ranged icon.
        const char* icons[] = {"Melee.dds", "Ranged.dds", "Ranged.dds", "Cavalry.dds"};
        ASSERT_LT(character.ClassType, 4);
        EXPECT_EQ(entities->GetComponent<Renderer>(entry.classIcon).GetTexture(),
                  hudFolder + icons[character.ClassType]);
    }
}

TEST_F(LevelFlow, BossesGetNoUnitPanelButTheBossBarFollowsTheirHealth)
{
    Enter(kLevel1);
    Run(1);
    // The healer spawns with a BossTag, so the HUD gives it no unit panel.
    const Entity healer = spawners->SpawnHealer(0.0f, 0.0f, 20, 4);
    Run(2);
    for (const HudEntry& entry : hud->GetEntries())
        EXPECT_NE(entry.unit, healer);

    // OnBossStart builds three entities tagged BossUITag; two of them also carry BossHealthTag,
    // where the first is the bar and the second the title.
    events->Publish(EventManager::New<OnBossStart>());
    const std::vector<Entity> hudEntities = All<BossUITag>();
    ASSERT_EQ(hudEntities.size(), 3u);
    const std::vector<Entity> tagged = All<BossHealthTag>();
    ASSERT_EQ(tagged.size(), 2u);
    EXPECT_EQ(entities->GetComponent<Renderer>(tagged[1]).GetTexture(),
              "Resources\\UI\\ChapterScreen\\NecromancerTitle.dds");
    // The healer's title is the Necromancer picture, 551.2 wide.
    EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(tagged[1]).scale.x, 551.2f);

    Stats stats = entities->GetComponent<Stats>(healer);
    stats.CurrentHealth = stats.BaseHealth * 0.5f;
    entities->SetComponent(healer, stats);
    Run(1);
    // At half health the bar's x scale is 906, and the title keeps its width.
    EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(tagged[0]).scale.x, 906.0f);
    EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(tagged[1]).scale.x, 551.2f);

    events->Publish(EventManager::New<OnBossEnd>());
    EXPECT_TRUE(All<BossUITag>().empty());
    // A second end finds nothing to remove.
    events->Publish(EventManager::New<OnBossEnd>());
    EXPECT_TRUE(All<BossUITag>().empty());
}

TEST_F(LevelFlow, TheBossBarNeedsACameraAndNamesOtherBossesImpaler)
{
    Enter(kLevel2);
    Run(1);
    spawners->SpawnBoss(0.0f, 0.0f, 20, 4);
    events->Publish(EventManager::New<OnBossStart>());
    const std::vector<Entity> tagged = All<BossHealthTag>();
    ASSERT_EQ(tagged.size(), 2u);
    EXPECT_EQ(entities->GetComponent<Renderer>(tagged[1]).GetTexture(),
              "Resources\\UI\\ChapterScreen\\ImpalerTitle.dds");
    // In Level2 the boss's title is the Impaler picture, 704.8 wide.
    EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(tagged[1]).scale.x, 704.8f);
    events->Publish(EventManager::New<OnBossEnd>());

    // With every camera removed, OnBossStart builds nothing, and two steps must still run without
    // a boss bar.
    for (const Entity camera : All<Camera>())
        entities->RemoveEntity(camera);
    events->Publish(EventManager::New<OnBossStart>());
    EXPECT_TRUE(All<BossUITag>().empty());
    Run(2);
}

// ----------------------------------------------------------- a whole run

// Without cards the player's two units hold out until the boss's wave but fall
// there: the levels are balanced for a player who plays them. Returns the
// highest wave launched before the level was decided; the level must end on
// the lose screen.
int LevelFlow::PlayWithoutCards(const char* level, std::uint32_t seed)
{
    // The seed is set before entry, so the spawns and the fight replay the same way for the same
    // seed.
    game.Seed(seed);
    Enter(level);
    // The introduction's units walk in, then it waits for a click.
    Run(4 * 60);
    KV::SetMouseButtons(1);
    Run(1);
    KV::SetMouseButtons(0);
    int wave = 0;
    EXPECT_TRUE(StepUntil(
        [&] {
            // The highest wave number seen while the level ran is kept, since the level may end
            // before the wave system goes inactive.
            wave = std::max(wave, spawners->GetWaveNumber());
            return !waves->IsActive();
        },
        240 * 60));
    EXPECT_FALSE(waves->HasWon());
    EXPECT_TRUE(StepUntil([&] { return game.CurrentScene() == kGameLose; }, 300));
    return wave;
}

TEST_F(LevelFlow, Level1WithoutCardsIsLostAndEndsOnTheLoseScreen)
{
    // With seed 2, Level1 reaches the boss's wave 3 before the player's units fall.
    EXPECT_EQ(PlayWithoutCards(kLevel1, 2), 3);
}

TEST_F(LevelFlow, Level2WithoutCardsIsLostAndEndsOnTheLoseScreen)
{
    EXPECT_EQ(PlayWithoutCards(kLevel2, 3), 3);
}

} // namespace
