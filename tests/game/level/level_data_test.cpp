// The committed level data: every scene and prefab of the tree loads without a
// diagnostic line, and the levels hold what their waves, the reveal and the
// units' clocks depend on.
#include "LevelEntry.h"

#include "game/level/SpawnerComponent.h"

#include "kv/board/AIData.h"
#include "kv/board/CharacterData.h"
#include "kv/board/GridData.h"
#include "kv/board/GridTile.h"
#include "kv/board/Movement.h"
#include "kv/board/PathfindingBoard.h"
#include "kv/board/Stats.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/ecs/PrefabManager.h"
#include "kv/physics/AABB.h"
#include "kv/render/Camera.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/transform/Transform.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;
using namespace leveltest;

namespace {

// Starts the whole game once per test and keeps its entity manager for the queries; each load
// first clears the world, so every scene is checked on its own.
class LevelData : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.HasContext());
        testing::internal::CaptureStdout();
        game.Start(1);
        // The start-up output is captured and dropped, so only what each load prints is compared
        // with an empty string.
        testing::internal::GetCapturedStdout();
        entities = game.GetWorld().GetSystem<EntityManager>();
    }

    // Loads the scene into an empty world; returns what the load printed.
    std::string Load(const std::string& path)
    {
        // Without the clear, entities of an earlier load would show up in this scene's queries,
        // for instance as a second camera or board.
        game.GetWorld().Clear();
        testing::internal::CaptureStdout();
        game.GetWorld().LoadScene(path);
        return testing::internal::GetCapturedStdout();
    }

    // Builds a query that needs every listed component, refreshes it against the current entities
    // and returns the matches. A fresh query on each call sees entities added or removed since the
    // last one.
    template <class... Ts>
    std::vector<Entity> All()
    {
        EntityQuery query{With<Ts>()...};
        entities->RefreshQuery(query);
        return query.GetEntities();
    }

    // Lists the bare file names with the given extension in one folder under the executable's
    // folder, without descending into subfolders. The extension includes its leading dot, as
    // std::filesystem returns it, and a missing folder throws std::filesystem::filesystem_error.
    static std::vector<std::string> FilesOf(const std::string& folder, const std::string& extension)
    {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(platform::ExecutableFolder() + "/" + folder))
            // The editor's play bar keeps its scratch scene there: not the game's.
            if (item.path().extension() == extension && item.path().filename() != "tmp.scene")
                names.push_back(item.path().filename().string());
        return names;
    }

    LevelGame game;
    EntityManager* entities = nullptr;
};

TEST_F(LevelData, EverySceneAndPrefabOfTheTreeLoadsWithoutADiagnostic)
{
    const std::vector<std::string> scenes = FilesOf("Resources/Scenes", ".scene");
    // The three levels must be among the listed scenes, so the loop below cannot pass just because
    // it found no scene at all.
    for (const char* level : {"Level1.scene", "Level2.scene", "Tutorial2.scene"})
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), level), scenes.end()) << level;
    for (const std::string& name : scenes) {
        // An empty capture means the load printed no diagnostic line. The path is rebuilt with
        // backslashes, as the level constants use.
        EXPECT_EQ(Load("Resources\\Scenes\\" + name), "") << name;
        EXPECT_FALSE(All<Camera>().empty()) << name;
    }

    PrefabManager prefabs;
    testing::internal::CaptureStdout();
    prefabs.LoadPrefabsFrom(platform::ExecutableFolder() + "/Resources/Prefabs");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Equal counts mean each .prefab file became exactly one prefab.
    EXPECT_EQ(prefabs.PrefabCount(), FilesOf("Resources/Prefabs", ".prefab").size());
    for (const char* name : {"PlayerWarrior", "PlayerRanger"}) {
        const Prefab* prefab = prefabs.GetPrefab(prefabs.GetPrefabIndex(name));
        ASSERT_NE(prefab, nullptr) << name;
        // The world is cleared so the instantiated unit is checked alone.
        game.GetWorld().Clear();
        const Entity unit = entities->InstantiatePrefab(*prefab);
        // Both player prefabs must be on side 0 with positive health, or a level using them would
        // start with the player side already lost.
        EXPECT_EQ(entities->GetComponent<CharacterData>(unit).FractionType, 0) << name;
        EXPECT_GT(entities->GetComponent<Stats>(unit).BaseHealth, 0.0f) << name;
    }
}

// The expected content of one level. The waves are a map of multisets, so both the count of waves
// and how many units of each class a wave brings are compared.
struct LevelSpec {
    const char* path;
    // Per wave, the classes it brings, in ascending order.
    std::map<std::int32_t, std::multiset<int>> waves;
    bool rangerActive;
    // Spawners stand in the board's last columns from this one on.
    std::int32_t firstSpawnColumn;
};

TEST_F(LevelData, TheLevelsHoldTheirBoardUnitsAndWaves)
{
    // For example, Level1's wave 2 must bring two units of class 0 and two of class 2, and its
    // spawners may only stand in columns 24 to 29.
    const LevelSpec levels[] = {
        {kLevel1, {{1, {0, 0, 0}}, {2, {0, 0, 2, 2}}, {3, {1, 3}}}, true, 24},
        {kLevel2, {{1, {0, 0, 2}}, {2, {0, 0, 2, 3}}, {3, {0, 3, 4}}}, true, 24},
        // The tutorial's first enemy comes in within the view.
        {kTutorial2, {{1, {0}}, {2, {0, 2}}, {3, {0, 0, 3}}}, false, 19},
    };
    for (const LevelSpec& level : levels) {
        SCOPED_TRACE(level.path);
        ASSERT_EQ(Load(level.path), "");

        const std::vector<Entity> boards = All<PathfindingBoard>();
        ASSERT_EQ(boards.size(), 1u);
        const PathfindingBoard board = entities->GetComponent<PathfindingBoard>(boards.front());
        // The board is 30 by 8 tiles of 128 by 80, so it measures 3840 by 640 and is centred on
        // the origin. The spawner position checks below rely on this.
        EXPECT_EQ(board.NumOfTilesWidth, 30);
        EXPECT_EQ(board.NumOfTilesHeight, 8);
        EXPECT_EQ(board.TileWidth, 128);
        EXPECT_EQ(board.TileHeight, 80);
        EXPECT_FALSE(board.isBoardSetUp);
        const std::vector<Entity> cameras = All<Camera>();
        ASSERT_EQ(cameras.size(), 1u);
        EXPECT_EQ(entities->GetComponent<Camera>(cameras.front()).Width, 1920.0f);
        EXPECT_EQ(entities->GetComponent<Camera>(cameras.front()).Height, 1080.0f);

        // One tile entity per cell; a spawner is its cell's tile.
        std::set<std::pair<int, int>> cells;
        for (const Entity tile : All<GridTile>()) {
            const GridTile record = entities->GetComponent<GridTile>(tile);
            EXPECT_TRUE(cells.insert({record.X, record.Y}).second) << record.X << "," << record.Y;
        }
        // 30 times 8 is 240. A duplicate cell fails the insert above, so the size alone shows that
        // every cell has a tile.
        EXPECT_EQ(cells.size(), 240u);

        std::map<std::int32_t, std::multiset<int>> waves;
        std::set<std::pair<int, int>> spawnerCells;
        // Only spawner tiles that also carry GridTile and Transform are checked; their positions
        // are compared against the grid formula below.
        for (const Entity tile : All<SpawnerComponent, GridTile, Transform>()) {
            const SpawnerComponent spawner = entities->GetComponent<SpawnerComponent>(tile);
            const GridTile record = entities->GetComponent<GridTile>(tile);
            const Transform at = entities->GetComponent<Transform>(tile);
            EXPECT_GE(spawner.SpawnDelay, 0.0f);
            EXPECT_LT(spawner.SpawnDelay, 6.0f); // later never fires: the level could not be won
            EXPECT_GE(spawner.Wave, 1);
            EXPECT_LE(spawner.ClassType, 4);
            EXPECT_GE(record.X, level.firstSpawnColumn);
            EXPECT_LE(record.X, 29);
            EXPECT_GE(record.Y, 0);
            EXPECT_LT(record.Y, 8);
            // Tile centre from the grid: x = X*128 - 1920 + 64 and y = Y*80 - 320 + 40. For
            // example, column 24 gives 3072 - 1920 + 64 = 1216, and row 0 gives -280.
            EXPECT_FLOAT_EQ(at.position.x, static_cast<float>(record.X * 128 - 1920 + 64));
            EXPECT_FLOAT_EQ(at.position.y, static_cast<float>(record.Y * 80 - 320 + 40));
            waves[spawner.Wave].insert(spawner.ClassType);
            spawnerCells.insert({record.X, record.Y});
        }
        // Comparing the whole map also fails on a wave the spec does not list, not only on a
        // missing one.
        EXPECT_EQ(waves, level.waves);

        std::set<std::pair<int, int>> unitCells;
        int warriors = 0;
        int rangers = 0;
        // Every unit found here must be a player unit; enemies only come from the spawners, so
        // none is saved in the level.
        for (const Entity unit : All<CharacterData, GridData, AIData, Stats, Movement, SpriteSheetAnimation>()) {
            const CharacterData character = entities->GetComponent<CharacterData>(unit);
            const GridData grid = entities->GetComponent<GridData>(unit);
            const Movement movement = entities->GetComponent<Movement>(unit);
            const Stats stats = entities->GetComponent<Stats>(unit);
            EXPECT_EQ(character.FractionType, 0);
            EXPECT_EQ(stats.Defence, 0.0f);
            // Its box, which the picking tests and arrows stop on, is the
            // enemy warrior's and crossbow man's.
            const AABB box = entities->GetComponent<AABB>(unit);
            EXPECT_EQ(box.HalfWidth, 50.0f);
            EXPECT_EQ(box.HalfHeight, 90.0f);
            EXPECT_EQ(box.PositionOffset, (KMFLOAT3{0.0f, -20.0f, 0.0f}));
            unitCells.insert({grid.XPos, grid.YPos});
            const std::vector<SpriteClip>* clips =
                SpriteClipLibrary::Instance().FindClips(entities->GetComponent<SpriteSheetAnimation>(unit).spriteSheetId);
            ASSERT_NE(clips, nullptr);
            // Each player unit's sprite sheet must provide 32 clips.
            EXPECT_EQ(clips->size(), 32u);
            // The attack must outlast the frame on which it hits.
            if (character.ClassType == 0) {
                ++warriors;
                // The warrior needs Speed times AttackSpeed of at least 0.67, and the ranger at
                // least 1.2.
                EXPECT_GE(movement.Speed * movement.AttackSpeed, 0.67f);
                EXPECT_TRUE(entities->GetComponent<AIData>(unit).IsActive);
            } else {
                ++rangers;
                EXPECT_EQ(character.ClassType, 2);
                EXPECT_GE(movement.Speed * movement.AttackSpeed, 1.2f);
                // The ranger starts active in both levels but inactive in the tutorial, as the
                // rangerActive column of the table says.
                EXPECT_EQ(entities->GetComponent<AIData>(unit).IsActive, level.rangerActive);
            }
            // The tile under the unit is saved as held.
            for (const Entity tile : All<GridTile>()) {
                const GridTile record = entities->GetComponent<GridTile>(tile);
                if (record.X == grid.XPos && record.Y == grid.YPos) {
                    EXPECT_EQ(record.FractionType, 0);
                }
            }
        }
        // Exactly one warrior and one ranger, since the class branch above treats every
        // non-warrior as the ranger.
        EXPECT_EQ(warriors, 1);
        EXPECT_EQ(rangers, 1);

        if (std::string(level.path) == kLevel1) {
            // The reveal's reinforcements appear there.
            const std::pair<int, int> reveal[] = {{26, 6}, {26, 4}, {29, 7}, {29, 3}, {28, 5}};
            // A spawner or saved unit on any of these cells would make it occupied when the
            // reinforcements appear there.
            for (const auto& cell : reveal) {
                EXPECT_EQ(spawnerCells.count(cell), 0u) << cell.first << "," << cell.second;
                EXPECT_EQ(unitCells.count(cell), 0u) << cell.first << "," << cell.second;
            }
        }
    }
}

} // namespace
