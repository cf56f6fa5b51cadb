// The level-flow entries of the editor: "Spawner" tests for, adds (all zero)
// and removes the record through the calling system's command buffer.
#include "game/level/SpawnerComponent.h"

#include "kv/ecs/CommandBuffer.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/editor/ComponentEditorRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelInspectors, TheSpawnerEntryAddsAnAllZeroRecordAndRemovesIt)
{
    KV::EventManager events;
    KV::EntityManager store(&events, 64);
    store.Initialize(nullptr, 64);
    store.RegisterComponent<SpawnerComponent>();
    // The entry's callbacks get no store as an argument, so the test's store is made the current
    // one here and the one before it is put back at the end.
    KV::EntityManager* previous = KV::CurrentEntityManager();
    KV::SetCurrentEntityManager(&store);

    KV::ComponentEditorEntry* entry = KV::ComponentEditorRegistry::Instance().Find("Spawner");
    ASSERT_NE(entry, nullptr);
    // Spawner has a single record type, so index 0 is used for each callback list below.
    ASSERT_EQ(entry->has.size(), 1u);
    ASSERT_EQ(entry->inspect.size(), 1u);
    const KV::Entity tile = store.CreateEntity();
    EXPECT_FALSE(entry->has[0](tile));

    KV::CommandBuffer commands;
    // The add is only recorded in the buffer, so nothing changes in the store until Playback.
    entry->add[0](tile, commands);
    EXPECT_FALSE(entry->has[0](tile)); // waits for the playback
    commands.Playback(store);
    ASSERT_TRUE(entry->has[0](tile));
    const SpawnerComponent added = store.GetComponent<SpawnerComponent>(tile);
    // The fields come back zero because the entry adds a default record.
    EXPECT_EQ(added.ClassType, 0);
    EXPECT_EQ(added.Wave, 0);
    EXPECT_EQ(added.SpawnDelay, 0.0f);

    // The removal is also deferred until the buffer is played back.
    entry->remove[0](tile, commands);
    commands.Playback(store);
    EXPECT_FALSE(entry->has[0](tile));
    KV::SetCurrentEntityManager(previous);
}

} // namespace
