// Unit and terrain records in a scene file beside the board, written and read
// through the entity store as a level's units are.
#include "BoardScenes.h"

#include "kv/board/AIData.h"
#include "kv/board/ActionList.h"
#include "kv/board/CharacterData.h"
#include "kv/board/GridData.h"
#include "kv/board/Movement.h"
#include "kv/board/PathfindingSystem.h"
#include "kv/board/Stats.h"
#include "kv/board/TempGridData.h"
#include "kv/board/TerrainData.h"
#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/transform/TransformSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace KV::COMPONENT;

// The unit records as the board system registers them; a temporary tile's
// timing is never saved.
void RegisterUnitRecords(KV::EntityManager& store) {
    // The writer and the reader call this same list, so each saved record finds its component type
    // on load. TempGridData is NotSaved, so LifeTime never reaches the file.
    store.RegisterComponent<CharacterData>();
    store.RegisterComponent<TerrainData>();
    store.RegisterComponent<GridData>();
    store.RegisterComponent<TempGridData>(KV::ComponentForm::NotSaved);
    store.RegisterComponent<AIData>();
    store.RegisterComponent<Stats>();
    store.RegisterComponent<Movement>();
    store.RegisterComponent<ActionList>();
}

TEST(UnitScene, UnitsAndTerrainTilesRoundTripBesideTheBoard) {
    // The process id in the name keeps parallel runs from sharing one file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("tessaril_board_units_" + std::to_string(::getpid()) + ".scene");
    boardtest::WriteBoardScene(path, {.width = 6, .height = 4}, [](KV::EntityManager& store) {
        RegisterUnitRecords(store);
        // The Target set here is not expected back: after loading it reads InvalidEntity, while
        // CurrAction reads 2.
        AIData ai(0.5f);
        ai.Target = KV::Entity{2, 0};
        // Only two of the ten entries are filled; the rest must load as default entries.
        std::array<ActionListEntry, 10> entries{};
        entries[0] = ActionListEntry(0, 13, true, false, 0);
        entries[1] = ActionListEntry(1, 2, true, false, 0);
        // After loading, this unit is expected to have ClassType 3, YOffset 10, Clearance 1,
        // BaseHealth 120, AttackSpeed 1 and Defence 0, since Defence is never written.
        store.CreateEntity(Transform(), CharacterData(3), GridData(2, 1, 0.0f, 10.0f), Stats(120, 15, 0, 4, 1, 0.2f),
                           Movement(4, 8), ai, ActionList(entries, 1.0f));
        store.CreateEntity(Transform(), TerrainData(2), GridData(4, 3, 0, 0), TempGridData(6.0f));
    });

    // The raw text is searched: the Stats type name appears in quotes, while neither a LifeTime
    // nor a Defence key does.
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"struct KV::COMPONENT::Stats\""), std::string::npos);
    EXPECT_EQ(text.find("LifeTime"), std::string::npos);
    EXPECT_EQ(text.find("Defence"), std::string::npos);

    // Records are registered before LoadScene so the loader knows them, and an empty stdout shows
    // the load printed nothing.
    KV::World world;
    world.AddSystem<KV::TransformSystem>();
    world.AddSystem<KV::PathfindingSystem>();
    KV::EntityManager& store = *world.GetSystem<KV::EntityManager>();
    RegisterUnitRecords(store);
    testing::internal::CaptureStdout();
    world.LoadScene(path.string());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The file is removed as soon as it is loaded, before any assert can end the test.
    std::filesystem::remove(path);

    KV::EntityQuery units{KV::With<CharacterData>()};
    store.RefreshQuery(units);
    ASSERT_EQ(units.GetEntities().size(), 1u);
    const KV::Entity unit = units.GetEntities()[0];
    EXPECT_EQ(store.GetComponent<CharacterData>(unit).ClassType, 3);
    EXPECT_EQ(store.GetComponent<GridData>(unit).YOffset, 10.0f);
    EXPECT_EQ(store.GetComponent<GridData>(unit).Clearance, 1);
    EXPECT_EQ(store.GetComponent<Stats>(unit).BaseHealth, 120.0f);
    EXPECT_EQ(store.GetComponent<Stats>(unit).Defence, 0.0f); // not saved
    EXPECT_EQ(store.GetComponent<Movement>(unit).AttackSpeed, 1.0f);
    EXPECT_EQ(store.GetComponent<AIData>(unit).CurrAction, 2);
    EXPECT_EQ(store.GetComponent<AIData>(unit).Target, KV::InvalidEntity);
    EXPECT_EQ(store.GetComponent<ActionList>(unit).Actions[1], ActionListEntry(1, 2, true, false, 1.0f));
    EXPECT_EQ(store.GetComponent<ActionList>(unit).Actions[2], ActionListEntry());

    KV::EntityQuery terrain{KV::With<TerrainData>()};
    store.RefreshQuery(terrain);
    ASSERT_EQ(terrain.GetEntities().size(), 1u);
    const KV::Entity tile = terrain.GetEntities()[0];
    EXPECT_EQ(store.GetComponent<TerrainData>(tile).TerrainWeight, 1);
    // LifeTime was not saved, so the tile keeps 0 rather than the 6 written.
    EXPECT_EQ(store.GetComponent<TempGridData>(tile).LifeTime, 0.0f); // the prototype's

    // One step lets PathfindingSystem build the graph from the loaded board; 6 x 4 gives 24 nodes.
    world.UpdateStep();
    EXPECT_EQ(world.GetSystem<KV::PathfindingSystem>()->GetBoardGraph().GetNodeCount(), 24u);
}

} // namespace
