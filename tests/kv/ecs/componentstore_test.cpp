/*
 * Tests the storage layer below EntityManager: ComponentStore pools keyed by registry index and
 * SharedComponentStore tables of shared instances. PoolOfThree fills a Position pool for ids 1 to
 * 3 with x 1, 2 and 3, then checks swap-remove layout, generation checks, empty pools and
 * gathering and copying by id. The remaining tests go through a full Store to check reading a
 * component from JSON and that shared types bypass the pools.
 */
#include "kv/ecs/ComponentStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "StoreFixture.h"
#include "kv/ecs/SharedComponentStore.h"
#include "kv/ecs/SystemData.h"

namespace {

using namespace storetest;
using KV::Entity;

struct PoolOfThree : ::testing::Test {
    PoolOfThree()
    {
        store.CreatePool<Position>();
        for (std::size_t i = 0; i < 3; ++i)
            store.AddComponent<Position>(ids[i], Position{static_cast<float>(i + 1), 0});
    }
    // At reads a slot by position, skipping the entity index, so the tests can see where
    // swap-removes put each value; SlotAt is reached through a non-const pool, hence the
    // const_cast.
    float At(std::uint32_t slot) const
    {
        const KV::ComponentPool* pool = store.FindPool(KV::ComponentRegistry::IndexOf<Position>());
        return std::launder(static_cast<const Position*>(const_cast<KV::ComponentPool*>(pool)->SlotAt(slot)))->x;
    }
    // Members start in declaration order, so Position is registered before the store and the ids
    // exist; a repeat registration does not change the index IndexOf returns.
    const std::int32_t type = (KV::ComponentRegistry::Register<Position>(), KV::ComponentRegistry::IndexOf<Position>());
    KV::ComponentStore store{nullptr};
    const Entity ids[3] = {{1, 0}, {2, 0}, {3, 0}};
};

TEST_F(PoolOfThree, RemovingTheFirstMovesTheLastIntoTheHole)
{
    // Owners start as [1, 2, 3]; removing 1 moves entity 3 from the last slot into slot 0, leaving
    // owners [3, 2] and slot values 3 and 2.
    store.RemoveComponent<Position>(ids[0]);
    EXPECT_EQ(*store.GetOwners(type), (std::vector<Entity>{ids[2], ids[1]}));
    EXPECT_EQ(At(0), 3);
    EXPECT_EQ(At(1), 2);
    EXPECT_EQ(store.GetComponent<Position>(ids[2]).x, 3);
    EXPECT_EQ(store.GetComponentData(ids[0], type), nullptr);
}

TEST_F(PoolOfThree, RemovingTheLastKeepsTheOthersInPlace)
{
    store.RemoveComponent<Position>(ids[2]);
    EXPECT_EQ(*store.GetOwners(type), (std::vector<Entity>{ids[0], ids[1]}));
    EXPECT_EQ(At(0), 1);
    EXPECT_EQ(At(1), 2);
}

TEST_F(PoolOfThree, LookupIgnoresStaleGenerationsAndEmptiedPoolsStartOver)
{
    // Slot 2 is held, but by generation 0, so an id with generation 1 finds nothing.
    EXPECT_EQ(store.GetComponentData(Entity{2, 1}, type), nullptr);
    for (Entity e : ids)
        store.RemoveComponent<Position>(e);
    EXPECT_TRUE(store.GetOwners(type)->empty());
    store.AddComponent<Position>(ids[1], Position{8, 8});
    // Once the pool is empty, the next add starts again at slot 0.
    EXPECT_EQ(At(0), 8);
    store.ClearPools();
    EXPECT_TRUE(store.GetOwners(type)->empty());
    EXPECT_EQ(store.GetComponentData(ids[1], type), nullptr);
}

TEST_F(PoolOfThree, GatherAndCopyGoThroughTheIndex)
{
    std::vector<void*> addresses;
    // Results follow the order of the given ids, so ids[2] comes first with x 3.
    store.GatherComponents(type, {ids[2], ids[0]}, addresses);
    ASSERT_EQ(addresses.size(), 2u);
    EXPECT_EQ(static_cast<Position*>(addresses[0])->x, 3);
    // The first id receives the values of the second for each type in the signature, so ids[0]
    // ends with x 3.
    store.CopyComponents(ids[0], ids[2], KV::Signature{type});
    EXPECT_EQ(store.GetComponent<Position>(ids[0]).x, 3);
    addresses.clear();
    // An unregistered type has index -1 and gathers nothing.
    store.GatherComponents(KV::ComponentRegistry::IndexOf<Stranger>(), {ids[0]}, addresses);
    EXPECT_TRUE(addresses.empty());
}

// Scene loading: the slot starts from the prototype, so members the JSON does
// not name keep their defaults; the creation event follows the read.
TEST(ComponentStore, ReadComponentAppliesJsonOverThePrototype)
{
    Store store;
    store.manager.RegisterComponent<Engine::SystemData>();
    const std::int32_t type = KV::ComponentRegistry::IndexOf<Engine::SystemData>();
    const Entity e = store.manager.CreateEntityInArchetype(
        store.manager.GetOrCreateArchetype({KV::MakeComponentType<Engine::SystemData>()}));
    // The stored value is changed from the prototype first, so the later read shows whether it
    // starts from the prototype or the old value.
    store.manager.SetComponent(e, Engine::SystemData("old", false));
    store.log.entries.clear();
    KV::JsonDocument document;
    document.Parse(R"({"name": "Card"})");
    // The captured output is discarded; it only keeps the read's printing out of the test log.
    testing::internal::CaptureStdout();
    store.manager.GetComponentStore().ReadComponent(e, type, document);
    testing::internal::GetCapturedStdout();
    const Engine::SystemData read = store.manager.GetComponent<Engine::SystemData>(e);
    EXPECT_STREQ(read.name, "Card");
    EXPECT_TRUE(read.enabled); // the prototype's, not the old value
    // Names cuts only the storetest prefix, so this type keeps its full registered name.
    EXPECT_EQ(store.log.Names(), (std::vector<std::string>{"ComponentCreate:struct Engine::SystemData"}));
    EXPECT_EQ(*store.log.entries[0].type, typeid(Engine::SystemData));
}

TEST(SharedComponentStore, TablesHoldInstancesAndOneIndexPerEntity)
{
    KV::ComponentRegistry::Register<Sound>();
    KV::SharedComponentStore shared;
    const std::int32_t sound = KV::ComponentRegistry::IndexOf<Sound>();
    const Entity e{4, 0};
    EXPECT_EQ(shared.GetSharedComponent<Sound>(e), nullptr); // no table yet
    shared.CreateTable<Sound>();
    EXPECT_EQ(shared.GetSharedComponent<Sound>(e), nullptr); // no entry
    // Instances get consecutive indices, 0 then 1.
    EXPECT_EQ(shared.AddInstance(sound, std::make_unique<Sound>("hit")), 0);
    EXPECT_EQ(shared.AddInstance(sound, std::make_unique<Sound>("miss")), 1);
    shared.SetInstanceIndex(e, sound, 0);
    // The second call replaces the entity's index, so the table keeps one owner entry for e.
    shared.SetInstanceIndex(e, sound, 1);
    EXPECT_EQ(shared.FindTable(sound)->owners.size(), 1u);
    EXPECT_EQ(shared.GetInstanceIndex(sound, e), 1);
    EXPECT_EQ(shared.GetSharedComponent<Sound>(e)->name, "miss");
    // Only two instances exist, so index 9 resolves to null.
    shared.SetInstanceIndex(Entity{5, 0}, sound, 9); // names no instance
    EXPECT_EQ(shared.GetSharedComponent<Sound>(Entity{5, 0}), nullptr);
    // Clear drops instances and entries but keeps the table, so FindTable still finds it.
    shared.Clear();
    EXPECT_EQ(shared.GetInstanceIndex(sound, e), -1);
    EXPECT_TRUE(shared.FindTable(sound)->instances.empty());
}

TEST(SharedComponentStore, PoolOperationsSkipSharedTypes)
{
    Store store;
    const std::int32_t sound = KV::ComponentRegistry::IndexOf<Sound>();
    KV::ComponentStore& pools = store.manager.GetComponentStore();
    // Adding an entity for a shared type makes no pool.
    pools.AddEntity(Entity{1, 0}, sound);
    EXPECT_EQ(pools.FindPool(sound), nullptr);
    // An entity made in an archetype with a shared type uses the shared table.
    const KV::Entity e = store.manager.CreateEntityInArchetype(
        store.manager.GetOrCreateArchetype({KV::MakeComponentType<Sound>(), KV::MakeComponentType<Position>()}));
    KV::SharedComponentStore& shared = store.manager.GetSharedComponentStore();
    shared.SetInstanceIndex(e, sound, shared.AddInstance(sound, std::make_unique<Sound>("song")));
    EXPECT_EQ(store.manager.GetSharedComponent<Sound>(e)->name, "song");
    EXPECT_TRUE(store.manager.HasComponent<Sound>(e));
}

} // namespace
