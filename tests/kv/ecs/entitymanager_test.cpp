/*
 * Tests EntityManager end to end through storetest::Store: ids made of a slot index and a
 * generation, slot reuse once the free queue passes a threshold, event order, archetype moves,
 * swap-remove bookkeeping checked against a random model, typed reads that give defaults, and
 * Clear. It also checks refusals for full pools, unregistered types, ids that name no entity and
 * failed memory commits, along with queries, prefabs and memory use. Each test builds its own
 * Store, so pools and logs start empty while the component registry is process-wide.
 */
#include "kv/ecs/ReservedMemory.h"
#include "kv/ecs/EntityManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/ecs/PrefabRecord.h"

namespace {

using namespace storetest;
using KV::Entity;
using KV::EntityManager;
using KV::MakeComponentType;
using Names = std::vector<std::string>;

TEST(EntityIds, FirstEntityIsSlotOneAndTheInvalidIdIsNeverAlive)
{
    Store store;
    const Entity first = store.manager.CreateEntity();
    // Slot 0 is never handed out, so the first entity is slot 1 at generation 0.
    EXPECT_EQ(first, (Entity{1, 0}));
    EXPECT_EQ(first.Value(), 1u);
    EXPECT_TRUE(store.manager.IsAlive(first));
    EXPECT_FALSE(store.manager.IsAlive(KV::InvalidEntity));
    EXPECT_FALSE(store.manager.IsAlive(Entity{2, 0})); // beyond the table
    // Value keeps the generation in the high 32 bits and the index in the low ones, so (5 << 32) |
    // 3 is slot 3 at generation 5.
    EXPECT_EQ(Entity::FromValue((std::uint64_t{5} << 32) | 3), (Entity{3, 5}));
}

// Released slots wait until more than 1024 are queued; then the oldest comes back
// with the generation its removal gave it.
TEST(EntityIds, SlotReuseStartsPastTheQueueThreshold)
{
    struct Case {
        std::uint32_t removed;
        Entity expected;
        std::size_t queuedAfter;
    };
    // With 1 or 1024 slots queued the queue is not past the threshold, so a new slot (2 or 1025)
    // is made and the queue keeps its size; with 1025 or 1100 queued, the oldest slot 1 returns at
    // generation 1 and the queue shrinks by one.
    const Case cases[] = {
        {1, Entity{2, 0}, 1},
        {1024, Entity{1025, 0}, 1024},
        {1025, Entity{1, 1}, 1024},
        {1100, Entity{1, 1}, 1099},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        Store store;
        std::vector<Entity> created;
        for (std::uint32_t i = 0; i < c.removed; ++i)
            created.push_back(store.manager.CreateEntity());
        for (Entity e : created)
            store.manager.RemoveEntity(e);
        const Entity next = store.manager.CreateEntity<Position>(Position{1, 2});
        EXPECT_EQ(next, c.expected);
        EXPECT_EQ(store.manager.GetAliveCount(), 1u);
        // Queued slots are table slots that no living entity uses.
        EXPECT_EQ(store.manager.GetAllEntities().size(), 1u);
        // The table holds every slot ever made: the removed ones, or up to the new slot when it
        // lies past them.
        const std::uint32_t tableSize = std::max(c.removed, next.index);
        EXPECT_EQ(tableSize - store.manager.GetAliveCount(), c.queuedAfter);
        EXPECT_FALSE(store.manager.IsAlive(created.front()));
        // Reading y back shows the value landed in the slot the new id names.
        EXPECT_EQ(store.manager.GetComponent<Position>(next).y, 2.0f);
    }
}

TEST(EntityIds, RemovedIdStaysDeadAndRemovingItAgainDoesNothing)
{
    Store store;
    const Entity a = store.manager.CreateEntity<Position>(Position{1, 1});
    store.manager.RemoveEntity(a);
    EXPECT_FALSE(store.manager.IsAlive(a));
    store.log.entries.clear();
    store.manager.RemoveEntity(a);
    EXPECT_TRUE(store.log.entries.empty());
    EXPECT_EQ(store.manager.GetAliveCount(), 0u);
}

// Each operation publishes exactly these events, in this order.
TEST(EntityEvents, EachOperationPublishesItsEventsInOrder)
{
    struct Case {
        const char* name;
        std::function<void(EntityManager&, Entity)> operation;
        Names expected;
    };
    // A creation with values publishes one ComponentCreate per type in template order, then
    // EntityCreate; creating in an archetype and cloning publish only EntityCreate; removing an
    // absent type still publishes ComponentRemove; set and overwrite publish nothing.
    const Case cases[] = {
        {"create empty", [](EntityManager& m, Entity) { m.CreateEntity(); }, {"EntityCreate"}},
        {"create with values",
         [](EntityManager& m, Entity) { m.CreateEntity<Velocity, Marker, Position>({}, {}, {}); },
         {"ComponentCreate:Velocity", "ComponentCreate:Marker", "ComponentCreate:Position", "EntityCreate"}},
        {"create in archetype",
         [](EntityManager& m, Entity) {
             m.CreateEntityInArchetype(m.GetOrCreateArchetype<Position, Velocity>());
         },
         {"EntityCreate"}},
        {"clone", [](EntityManager& m, Entity e) { m.CloneEntity(e); }, {"EntityCreate"}},
        {"add", [](EntityManager& m, Entity e) { m.AddComponent<Velocity>(e, {}); }, {"ComponentCreate:Velocity"}},
        {"remove held", [](EntityManager& m, Entity e) { m.RemoveComponent<Position>(e); },
         {"ComponentRemove:Position"}},
        {"remove absent", [](EntityManager& m, Entity e) { m.RemoveComponent<Velocity>(e); },
         {"ComponentRemove:Velocity"}},
        {"remove entity", [](EntityManager& m, Entity e) { m.RemoveEntity(e); }, {"EntityRemove"}},
        {"clear", [](EntityManager& m, Entity) { m.Clear(); }, {"Clear"}},
        {"set", [](EntityManager& m, Entity e) { m.SetComponent<Position>(e, {3, 3}); }, {}},
        {"add held (overwrite)", [](EntityManager& m, Entity e) { m.AddComponent<Position>(e, {4, 4}); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store store;
        // Each case starts from an entity holding Position{1, 1}, with its creation events
        // cleared.
        const Entity e = store.manager.CreateEntity<Position>(Position{1, 1});
        store.log.entries.clear();
        c.operation(store.manager, e);
        EXPECT_EQ(store.log.Names(), c.expected);
    }
}

// When the first creation event arrives the entity is complete; removal
// handlers still see everything that goes away.
TEST(EntityEvents, HandlersSeeCompleteEntities)
{
    struct Reader {
        EntityManager* manager;
        std::vector<float> seen;
        void OnComponentCreate(KV::EVENT::ComponentCreateEvent* e)
        {
            seen.push_back(manager->GetComponent<Velocity>(e->entity).dy);
            seen.push_back(manager->IsAlive(e->entity) ? 1.0f : 0.0f);
        }
        void OnEntityRemove(KV::EVENT::EntityRemoveEvent* e)
        {
            seen.push_back(manager->GetComponent<Position>(e->entity).x);
        }
        void OnComponentRemove(KV::EVENT::ComponentRemoveEvent* e)
        {
            seen.push_back(manager->GetComponent<Position>(e->entity).y);
        }
    };
    Store store;
    Reader reader{&store.manager, {}};
    store.events.Subscribe(&reader, &Reader::OnComponentCreate);
    store.events.Subscribe(&reader, &Reader::OnEntityRemove);
    store.events.Subscribe(&reader, &Reader::OnComponentRemove);

    const Entity e = store.manager.CreateEntity<Position, Velocity>(Position{5, 6}, Velocity{7, 8});
    // Each of the two ComponentCreate events reads Velocity's dy 8 and a live id, so all values
    // are stored before the first event.
    EXPECT_EQ(reader.seen, (std::vector<float>{8, 1, 8, 1}));
    reader.seen.clear();
    store.manager.RemoveComponent<Position>(e);
    store.manager.AddComponent<Position>(e, {9, 10});
    store.manager.RemoveEntity(e);
    // The component removal reads y 6, so the event comes before the value goes; the add reads dy
    // 8 and a live id; the entity removal still reads the new x 9.
    EXPECT_EQ(reader.seen, (std::vector<float>{6, 8, 1, 9}));
}

// Handlers run inside the operation and may change the entity it works on.
TEST(EntityEvents, HandlersMayChangeTheEntityBeingChanged)
{
    struct Remover {
        EntityManager* manager;
        void OnComponentRemove(KV::EVENT::ComponentRemoveEvent* e) { manager->RemoveEntity(e->entity); }
    };
    struct Stripper {
        EntityManager* manager;
        void OnEntityRemove(KV::EVENT::EntityRemoveEvent* e) { manager->RemoveComponent<Velocity>(e->entity); }
    };
    {
        Store store;
        Remover remover{&store.manager};
        // The handler removes the whole entity while one of its components is being removed; both
        // pools must end with no owners.
        store.events.Subscribe(&remover, &Remover::OnComponentRemove);
        const Entity a = store.manager.CreateEntity<Position, Velocity>({}, {});
        store.manager.RemoveComponent<Position>(a);
        EXPECT_FALSE(store.manager.IsAlive(a));
        EXPECT_TRUE(store.Owners<Position>().empty());
        EXPECT_TRUE(store.Owners<Velocity>().empty());
    }
    {
        Store store;
        Stripper stripper{&store.manager};
        // The handler strips Velocity while the entity itself is being removed; the entity still
        // ends dead and both pools empty.
        store.events.Subscribe(&stripper, &Stripper::OnEntityRemove);
        const Entity b = store.manager.CreateEntity<Position, Velocity>({}, {2, 2});
        store.manager.RemoveEntity(b);
        EXPECT_FALSE(store.manager.IsAlive(b));
        EXPECT_EQ(store.manager.GetAliveCount(), 0u);
        EXPECT_TRUE(store.Owners<Position>().empty());
        EXPECT_TRUE(store.Owners<Velocity>().empty());
    }
}

TEST(Archetypes, ListsInAnyOrderShareOneArchetype)
{
    Store store;
    EntityManager& m = store.manager;
    const std::int32_t before = m.GetArchetypeCount();
    const Entity a = m.CreateEntity<Position, Velocity>({}, {});
    const Entity b = m.CreateEntity<Velocity, Position>({}, {});
    // The type lists are sorted into one signature, so the second creation adds no archetype and
    // the new one takes the next index.
    EXPECT_EQ(m.GetArchetypeCount(), before + 1);
    const std::int32_t archetype = m.GetArchetypeIndex(a.index);
    EXPECT_EQ(archetype, before);
    EXPECT_EQ(m.GetArchetypeIndex(b.index), archetype);
    EXPECT_EQ(m.GetArchetypeEntities(archetype), (std::vector<Entity>{a, b}));
    EXPECT_EQ(m.GetComponentCount(a.index), 2u);

    // Asking again in another order returns the existing archetype with its two types.
    const KV::ArchetypeHandle handle = m.GetOrCreateArchetype<Velocity, Position>();
    EXPECT_EQ(handle.archetype, archetype);
    EXPECT_EQ(handle.componentCount, 2);
}

TEST(Archetypes, AddingMovesToTheEndAndRemovingComesBack)
{
    Store store;
    EntityManager& m = store.manager;
    const Entity a = m.CreateEntity<Position>({});
    const Entity b = m.CreateEntity<Position>({});
    const Entity c = m.CreateEntity<Position>({});
    const std::int32_t start = m.GetArchetypeIndex(a.index);
    m.AddComponent<Velocity>(a, {});
    const std::int32_t withVelocity = m.GetArchetypeIndex(a.index);
    EXPECT_NE(withVelocity, start);
    EXPECT_EQ(m.GetComponentCount(a.index), 2u);
    m.RemoveComponent<Velocity>(a);
    EXPECT_EQ(m.GetArchetypeIndex(a.index), start);
    EXPECT_EQ(m.GetComponentCount(a.index), 1u);
    // a left the start archetype and was appended on return, so the list reads b, c, a; the
    // emptied archetype stays.
    EXPECT_EQ(m.GetArchetypeEntities(start), (std::vector<Entity>{b, c, a}));
    EXPECT_TRUE(m.GetArchetypeEntities(withVelocity).empty());
    const std::int32_t archetypes = m.GetArchetypeCount();
    m.AddComponent<Velocity>(b, {});
    // b moves into the archetype a used, since a signature equal to an existing one reuses it.
    EXPECT_EQ(m.GetArchetypeCount(), archetypes); // no second archetype with an equal signature

    m.RemoveComponent<Position>(c);
    // Removing c's only component puts it in an archetype with an empty signature.
    EXPECT_TRUE(m.GetArchetypeSignature(m.GetArchetypeIndex(c.index)).empty());
}

// Values survive any mix of adds and removes: the slot index follows every
// swap-remove. Checked against a plain model of what each entity holds.
TEST(ComponentStorage, ValuesFollowTheirEntitiesThroughSwapRemoves)
{
    Store store;
    EntityManager& m = store.manager;
    // A fixed seed makes every run take the same 4000 steps.
    std::mt19937 random(12345);
    std::map<std::uint32_t, std::pair<Entity, float>> model; // slot -> (id, Position.x or NaN-free -1)
    std::vector<Entity> alive;
    for (int step = 0; step < 4000; ++step) {
        // Action 0 (or any action with nothing alive) creates; 1 removes an entity; 2 removes
        // Position if held; otherwise Position is added when missing, so action 3 on a holder does
        // nothing.
        const unsigned action = random() % 4;
        if (action == 0 || alive.empty()) {
            // x is the step number and never negative, so -1 in the model means no Position.
            const float x = static_cast<float>(step);
            const Entity e = m.CreateEntity<Position, Health>(Position{x, -x}, Health{step});
            alive.push_back(e);
            // The model is keyed by slot; a reused slot's earlier entry was erased when its entity
            // was removed.
            model[e.index] = {e, x};
        } else {
            const std::size_t pick = random() % alive.size();
            const Entity e = alive[pick];
            if (action == 1) {
                m.RemoveEntity(e);
                alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(pick));
                model.erase(e.index);
            } else if (action == 2 && m.HasComponent<Position>(e)) {
                m.RemoveComponent<Position>(e);
                model[e.index].second = -1;
            } else if (!m.HasComponent<Position>(e)) {
                const float x = static_cast<float>(step);
                m.AddComponent<Position>(e, {x, -x});
                model[e.index].second = x;
            }
        }
    }
    ASSERT_EQ(m.GetAliveCount(), model.size());
    std::size_t holding = 0;
    for (const auto& [slot, state] : model) {
        const auto [e, x] = state;
        ASSERT_TRUE(m.IsAlive(e));
        if (x < 0) {
            EXPECT_FALSE(m.HasComponent<Position>(e));
        } else {
            ++holding;
            EXPECT_EQ(m.GetComponent<Position>(e).x, x);
            EXPECT_EQ(m.GetComponent<Position>(e).y, -x);
        }
    }
    // The owner count matching the holders shows no stale owner entries are left.
    EXPECT_EQ(store.Owners<Position>().size(), holding);
}

TEST(ComponentStorage, RemovedEntityLeavesEveryListAndOthersKeepTheirValues)
{
    Store store;
    EntityManager& m = store.manager;
    const Entity a = m.CreateEntity<Position, Velocity>({1, 1}, {1, 1});
    const Entity b = m.CreateEntity<Position, Velocity>({2, 2}, {2, 2});
    const Entity c = m.CreateEntity<Position, Velocity>({3, 3}, {3, 3});
    m.RemoveEntity(a);
    // Owners [a, b, c] become [c, b] because c moves into a's slot, while the archetype list keeps
    // the order b, c.
    EXPECT_EQ(store.Owners<Position>(), (std::vector<Entity>{c, b}));
    EXPECT_EQ(m.GetArchetypeEntities(m.GetArchetypeIndex(b.index)), (std::vector<Entity>{b, c}));
    EXPECT_EQ(m.GetComponent<Position>(b).x, 2);
    EXPECT_EQ(m.GetComponent<Velocity>(c).dx, 3);
    EXPECT_EQ(m.GetAllEntities(), (std::vector<Entity>{b, c}));
}

TEST(TypedOperations, MissingComponentsReadAsTheDefault)
{
    Store store;
    EntityManager& m = store.manager;
    const Entity removed = m.CreateEntity<Health>(Health{5});
    m.RemoveEntity(removed);
    const Entity without = m.CreateEntity<Position>({});
    // An invalid id, a removed one, a live one without Health and one beyond the table.
    const Entity cases[] = {KV::InvalidEntity, removed, without, Entity{999, 0}};
    for (Entity e : cases) {
        SCOPED_TRACE(e.Value());
        EXPECT_FALSE(m.HasComponent<Health>(e));
        // Each read returns the type's default object, Health 100 and Stranger 7, even for
        // Stranger whose registry index is -1.
        EXPECT_EQ(m.GetComponent<Health>(e).value, 100);
        EXPECT_FALSE(m.HasComponent<Stranger>(e));
        EXPECT_EQ(m.GetComponent<Stranger>(e).value, 7);
    }
    EXPECT_EQ(KV::ComponentRegistry::IndexOf<Stranger>(), -1);
}

TEST(TypedOperations, SetWritesOnlyWhatTheEntityHolds)
{
    Store store;
    EntityManager& m = store.manager;
    const Entity e = m.CreateEntity<Position>({1, 2});
    // Writing a value read from the same entity leaves it unchanged.
    m.SetComponent<Position>(e, m.GetComponent<Position>(e));
    EXPECT_EQ(m.GetComponent<Position>(e).y, 2);
    // SetComponent writes only into a held type, so it adds no Velocity and no owner.
    m.SetComponent<Velocity>(e, {5, 5});
    EXPECT_FALSE(m.HasComponent<Velocity>(e));
    EXPECT_EQ(store.Owners<Velocity>().size(), 0u);
    const Position written{7, 8};
    // The untyped form copies the value from the pointer into the held slot.
    m.SetComponentData(e, MakeComponentType<Position>(), &written);
    EXPECT_EQ(m.GetComponent<Position>(e).x, 7);
}

// Reads and writes by id go through the pools' index, which is by slot: once a
// slot comes back at the next generation, the kept id of its earlier entity
// must still name nothing, also after swap-removes moved the new entities'
// components and after the new entities left or a clear.
TEST(TypedOperations, KeptIdsOfReusedSlotsReadTheDefaultAndWriteNothing)
{
    Store store;
    EntityManager& m = store.manager;
    // Removing more than the threshold queues enough slots that the next creations reuse the
    // oldest, so fresh[i] takes old[i]'s slot at a newer generation.
    const std::size_t count = EntityManager::kFreeSlotReuseThreshold + 64;
    std::vector<Entity> old;
    for (std::size_t i = 0; i < count; ++i)
        old.push_back(m.CreateEntity<Position, Health>({static_cast<float>(i + 1), 0}, Health{1}));
    for (Entity e : old)
        m.RemoveEntity(e);
    std::vector<Entity> fresh;
    for (int i = 0; i < 32; ++i)
        fresh.push_back(m.CreateEntity<Position>({static_cast<float>(1000 + i), 0}));
    ASSERT_EQ(fresh[5].index, old[5].index);
    ASSERT_NE(fresh[5].generation, old[5].generation);
    // Position is removed from fresh 0, 3, 6 up to 30, and fresh[31] is removed whole.
    for (std::size_t i = 0; i < fresh.size(); i += 3)
        m.RemoveComponent<Position>(fresh[i]); // moves later components into the holes
    m.RemoveEntity(fresh[31]);

    for (std::size_t i = 0; i < fresh.size(); ++i) {
        SCOPED_TRACE(i);
        // Writes through the old ids are dropped, and their reads give the defaults, x 0 and
        // Health 100.
        m.SetComponent<Position>(old[i], {-1, -1});
        m.SetComponent<Health>(old[i], Health{-1});
        EXPECT_EQ(m.GetComponent<Position>(old[i]).x, 0);
        EXPECT_EQ(m.GetComponent<Health>(old[i]).value, 100);
        EXPECT_EQ(m.GetComponent<Health>(fresh[i]).value, 100);
        // 31 leaves 1 when divided by 3, so it needs its own test.
        const bool holds = i % 3 != 0 && i != 31;
        EXPECT_EQ(m.HasComponent<Position>(fresh[i]), holds);
        EXPECT_EQ(m.GetComponent<Position>(fresh[i]).x, holds ? static_cast<float>(1000 + i) : 0);
        EXPECT_EQ(m.GetComponent<Position>(fresh[i]).y, 0);
    }
    // The old entities took their Health with them and the fresh ones never had any, so no owners
    // remain.
    EXPECT_EQ(store.Owners<Health>().size(), 0u);

    const Entity kept = fresh[1];
    m.Clear();
    const Entity after = m.CreateEntity<Position>({5, 5});
    // After Clear slot 1 is handed out again, and the old, fresh and kept ids must not reach it.
    ASSERT_EQ(after.index, 1u);
    for (Entity e : {old[0], fresh[0], kept}) {
        m.SetComponent<Position>(e, {-1, -1});
        EXPECT_EQ(m.GetComponent<Position>(e).x, 0);
    }
    EXPECT_EQ(m.GetComponent<Position>(after).x, 5);
}

TEST(TypedOperations, FreeFunctionsUseThePublishedEntityManager)
{
    Store store;
    const Entity e = store.manager.CreateEntity<Position>({1, 2});
    // With no published manager the free functions report no component and read the default.
    KV::SetCurrentEntityManager(nullptr);
    EXPECT_FALSE(KV::HasComponent<Position>(nullptr, e));
    EXPECT_EQ(KV::GetComponent<Position>(e).x, 0);
    KV::SetCurrentEntityManager(&store.manager);
    EXPECT_TRUE(KV::HasComponent<Position>(nullptr, e));
    KV::SetComponent<Position>(e, {3, 4});
    EXPECT_EQ(KV::GetComponent<Position>(e).x, 3);
    // The pointer is reset so nothing after this test reaches the destroyed store.
    KV::SetCurrentEntityManager(nullptr);
}

TEST(TypedCreation, StoresCopiesAndTagsGetAnOwnerEntry)
{
    Store store;
    EntityManager& m = store.manager;
    Position position{1, 2};
    const Entity e = m.CreateEntity<Position, Marker>(position, {});
    position.x = 50;
    // Creation stores a copy, so the later change to the local does not show.
    EXPECT_EQ(m.GetComponent<Position>(e).x, 1);
    EXPECT_TRUE(m.HasComponent<Marker>(e));
    // Marker has no data, yet its pool still lists the owner.
    EXPECT_EQ(store.Owners<Marker>().size(), 1u);
    const Entity single = m.CreateEntity<Velocity>({});
    EXPECT_EQ(m.GetArchetypeSignature(m.GetArchetypeIndex(single.index)).size(), 1u);
    EXPECT_EQ(m.GetComponentCount(single.index), 1u);
}

TEST(TypedCreation, CreateInArchetypeAndCloneFillEverySlot)
{
    Store store;
    EntityManager& m = store.manager;
    const Entity made = m.CreateEntityInArchetype(m.GetOrCreateArchetype<Health, Position>());
    EXPECT_EQ(m.GetComponent<Health>(made).value, 100); // the prototype, not stale memory
    m.SetComponent<Position>(made, {4, 5});
    m.SetComponent<Health>(made, Health{6});
    const Entity copy = m.CloneEntity(made);
    EXPECT_EQ(m.GetComponent<Position>(copy).y, 5);
    EXPECT_EQ(m.GetComponent<Health>(copy).value, 6);
    EXPECT_EQ(m.GetComponentCount(copy.index), 2u);
    m.RemoveEntity(made);
    // Cloning an id that names no entity makes nothing.
    EXPECT_EQ(m.CloneEntity(made), KV::InvalidEntity);
    testing::internal::CaptureStdout();
    // The handle's index lies past every archetype, so creation is refused with a printed message.
    EXPECT_EQ(m.CreateEntityInArchetype(KV::ArchetypeHandle{m.GetArchetypeCount() + 3, 1}), KV::InvalidEntity);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no archetype"), std::string::npos);
}

// Fault: clearing forgot every generation, so an id kept from the old scene
// named an entity of the new one.
TEST(Clear, IdsFromBeforeAClearNeverComeBack)
{
    Store store;
    EntityManager& m = store.manager;
    std::vector<Entity> old;
    for (int i = 0; i < 3; ++i)
        old.push_back(m.CreateEntity<Position>({static_cast<float>(i), 0}));
    m.RemoveEntity(old[1]);
    m.Clear();
    EXPECT_TRUE(m.GetAllEntities().empty());
    // Clear drops archetypes as well as entities.
    EXPECT_EQ(m.GetArchetypeCount(), 0);

    const Entity fresh = m.CreateEntity<Position>({9, 9});
    EXPECT_EQ(fresh.index, 1u);
    for (Entity e : old) {
        // The new entity uses slot 1 like old[0], yet the ids differ, so their generations differ.
        EXPECT_NE(fresh, e);
        EXPECT_FALSE(m.IsAlive(e));
    }
    // Operations on the old ids reach nothing of the new scene.
    store.log.entries.clear();
    m.SetComponent<Position>(old[0], {1, 1});
    m.AddComponent<Velocity>(old[0], {});
    m.RemoveComponent<Position>(old[0]);
    m.RemoveEntity(old[0]);
    EXPECT_EQ(m.CloneEntity(old[0]), KV::InvalidEntity);
    // None of the operations on the old id published an event.
    EXPECT_TRUE(store.log.entries.empty());
    EXPECT_EQ(m.GetComponent<Position>(fresh).x, 9);
    EXPECT_FALSE(m.HasComponent<Velocity>(fresh));

    // And again after a second clear.
    m.Clear();
    EXPECT_FALSE(m.IsAlive(fresh));
    // After a second Clear the new entity again differs from the last one in that slot.
    EXPECT_NE(m.CreateEntity(), fresh);
}

// Fault: a reserved slot showed whatever the pool held there before.
TEST(Clear, ReservedSlotsHoldThePrototypeNotOldBytes)
{
    Store store;
    EntityManager& m = store.manager;
    m.CreateEntity<Health>(Health{55});
    m.Clear();
    // The pool held 55 at this slot before Clear; the new entity must read the prototype's 100.
    const Entity e = m.CreateEntityInArchetype(m.GetOrCreateArchetype<Health>());
    EXPECT_EQ(m.GetComponent<Health>(e).value, 100);
}

// Fault: adding a type the entity holds appended a second owner entry.
TEST(Faults, AddingAHeldTypeOverwritesTheValue)
{
    Store store;
    EntityManager& m = store.manager;
    const Entity e = m.CreateEntity<Position>({1, 1});
    m.AddComponent<Position>(e, {2, 2});
    const Position third{3, 3};
    // The untyped add overwrites too, leaving one type and one owner entry.
    m.AddComponent(e, MakeComponentType<Position>(), &third);
    EXPECT_EQ(m.GetComponent<Position>(e).x, 3);
    EXPECT_EQ(m.GetComponentCount(e.index), 1u);
    EXPECT_EQ(store.Owners<Position>().size(), 1u);
}

// Fault: a full pool wrote past its block.
TEST(Faults, AFullPoolRefusesWithADiagnostic)
{
    // Each pool holds two values: a and b fill Position's pool, c holds only Velocity.
    Store store(2);
    EntityManager& m = store.manager;
    const Entity a = m.CreateEntity<Position>({1, 1});
    const Entity b = m.CreateEntity<Position>({2, 2});
    const Entity c = m.CreateEntity<Velocity>({});
    testing::internal::CaptureStdout();
    // Creation, adding and cloning all need a Position slot and are refused, with the message
    // naming the type.
    EXPECT_EQ(m.CreateEntity<Position>({3, 3}), KV::InvalidEntity);
    m.AddComponent<Position>(c, {4, 4});
    EXPECT_EQ(m.CloneEntity(a), KV::InvalidEntity);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Component pool of struct storetest::Position is full"), std::string::npos) << output;
    EXPECT_FALSE(m.HasComponent<Position>(c));
    // The refused creation left no entity behind, so only a, b and c are alive.
    EXPECT_EQ(m.GetAliveCount(), 3u);
    m.RemoveEntity(b);
    // Removing b frees a Position slot, so the same add now succeeds.
    m.AddComponent<Position>(c, {5, 5});
    EXPECT_EQ(m.GetComponent<Position>(c).x, 5);
}

TEST(Faults, UnregisteredTypesAreRefused)
{
    Store store;
    EntityManager& m = store.manager;
    const Entity e = m.CreateEntity();
    testing::internal::CaptureStdout();
    // A creation mixing a registered and an unregistered type is refused whole.
    EXPECT_EQ((m.CreateEntity<Position, Stranger>({}, {})), KV::InvalidEntity);
    m.AddComponent<Stranger>(e);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("storetest::Stranger"), std::string::npos) << output;
    EXPECT_FALSE(m.HasComponent<Stranger>(e));
    EXPECT_EQ(m.GetAliveCount(), 1u);
    // e keeps its empty signature after the refused add.
    EXPECT_TRUE(m.GetSignature(e)->empty());
}

TEST(Faults, OperationsOnIdsThatNameNoEntityDoNothing)
{
    Store store;
    EntityManager& m = store.manager;
    const Entity live = m.CreateEntity<Position>({1, 1});
    // An invalid id, slot 0 at generation 3, a slot past the table, and the live slot at the next
    // generation.
    const Entity ids[] = {KV::InvalidEntity, Entity{0, 3}, Entity{live.index + 10, 0},
                          Entity{live.index, live.generation + 1}};
    store.log.entries.clear();
    for (Entity e : ids) {
        SCOPED_TRACE(e.Value());
        EXPECT_FALSE(m.IsAlive(e));
        m.AddComponent<Velocity>(e, {});
        m.SetComponent<Position>(e, {5, 5});
        m.RemoveComponent<Position>(e);
        m.RemoveEntity(e);
        EXPECT_EQ(m.CloneEntity(e), KV::InvalidEntity);
        // GetSignature returns null for an id that names no entity.
        EXPECT_EQ(m.GetSignature(e), nullptr);
    }
    EXPECT_TRUE(store.log.entries.empty());
    EXPECT_EQ(m.GetComponent<Position>(live).x, 1);
    EXPECT_EQ(m.GetAliveCount(), 1u);
}

TEST(FillQuery, LaterArchetypesComeFirstAndExclusionsHold)
{
    Store store;
    EntityManager& m = store.manager;
    const Entity a1 = m.CreateEntity<Position>({});
    const Entity a2 = m.CreateEntity<Position>({});
    const Entity b1 = m.CreateEntity<Position, Velocity>({}, {});
    const Entity c1 = m.CreateEntity<Position, Marker>({}, {});
    const Entity empty = m.CreateEntity();

    struct Case {
        const char* name;
        KV::EntityQuery query;
        std::vector<Entity> expected;
    };
    // Archetypes were made in the order {Position}, {Position, Velocity}, {Position, Marker}, {};
    // results list later archetypes first, and entities within one in creation order.
    const Case cases[] = {
        {"required", {MakeComponentType<Position>()}, {c1, b1, a1, a2}},
        {"excluded", {MakeComponentType<Position>(), MakeComponentType<Marker>(2)}, {b1, a1, a2}},
        {"two required", {MakeComponentType<Velocity>(), MakeComponentType<Position>()}, {b1}},
        {"nothing required", {MakeComponentType<Velocity>(KV::ComponentType::Excluded)}, {empty, c1, a1, a2}},
        {"unregistered required", {MakeComponentType<Stranger>()}, {}},
        {"unregistered excluded", {MakeComponentType<Position>(), MakeComponentType<Stranger>(2)}, {c1, b1, a1, a2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KV::EntityQuery query = c.query;
        m.FillQuery(query);
        EXPECT_EQ(query.entities, c.expected);
    }
}

TEST(Prefabs, InstantiationCopiesStoredValuesAndAnnouncesEachEntity)
{
    Store store;
    EntityManager& m = store.manager;
    const std::int32_t position = KV::ComponentRegistry::IndexOf<Position>();
    const std::int32_t health = KV::ComponentRegistry::IndexOf<Health>();
    KV::Prefab prefab;
    prefab.entityCount = 3; // one more than stored: only the stored ones are made
    prefab.signatures = {KV::Signature{position, health}, KV::Signature{health}};
    KV::PrefabEntityData first;
    const Position p{7, 8};
    const Health h{9};
    // Values are packed back to back in the order of types: Position's bytes, then Health's.
    first.values.resize(sizeof(Position) + sizeof(Health));
    std::memcpy(first.values.data(), &p, sizeof p);
    std::memcpy(first.values.data() + sizeof p, &h, sizeof h);
    first.types = {position, health};
    KV::PrefabEntityData second; // no stored value: the prototype stays
    prefab.entityData = {first, second};

    const Entity made = m.InstantiatePrefab(prefab);
    // The first made entity is returned; the second, Entity{2, 0}, holds only Health with the
    // prototype value.
    EXPECT_EQ(made, (Entity{1, 0}));
    EXPECT_EQ(m.GetComponent<Position>(made).y, 8);
    EXPECT_EQ(m.GetComponent<Health>(made).value, 9);
    EXPECT_EQ(m.GetComponent<Health>(Entity{2, 0}).value, 100);
    EXPECT_EQ(m.GetAliveCount(), 2u);
    // Each entity's ComponentCreate events come before its own EntityCreate.
    EXPECT_EQ(store.log.Names(), (Names{"ComponentCreate:Position", "ComponentCreate:Health", "EntityCreate",
                                        "ComponentCreate:Health", "EntityCreate"}));
}

TEST(Memory, UntouchedTypesCommitNoMemory)
{
    Store store;
    // No pool commits memory before a value is stored in it.
    EXPECT_EQ(store.manager.GetComponentStore().CommittedBytes(), 0u);
    store.manager.CreateEntity<Marker>({});
    const std::size_t one = store.manager.GetComponentStore().CommittedBytes();
    EXPECT_GT(one, 0u);
    EXPECT_LE(one, 64u * 1024u);
}


// Searches again from the end of each match, so matches do not overlap: "aaaa" holds "aa" twice.
std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Fault: adding a type nothing registered printed the compiler's mangled name,
// once per call.
TEST(Faults, AnUnregisteredTypeIsNamedOnceByItsOwnName)
{
    Store store;
    EntityManager& m = store.manager;
    const Entity a = m.CreateEntity<Position>({1, 1});
    const Entity b = m.CreateEntity();
    testing::internal::CaptureStdout();
    // Twelve refused attempts through three add forms and creation, yet the name must be printed
    // once.
    for (int i = 0; i < 3; ++i) {
        m.AddComponent<Stranger>(a);
        m.AddComponent<Stranger>(b, {});
        m.AddComponent(a, MakeComponentType<Stranger>(), nullptr);
        EXPECT_EQ((m.CreateEntity<Position, Stranger>({}, {})), KV::InvalidEntity);
    }
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Occurrences(output, "struct storetest::Stranger"), 1u) << output;
    // The message uses TypeName, not the text typeid gives.
    EXPECT_EQ(output.find(typeid(Stranger).name()), std::string::npos) << output;
    EXPECT_EQ(*m.GetSignature(a), KV::Signature{KV::ComponentRegistry::IndexOf<Position>()});
    EXPECT_TRUE(m.GetSignature(b)->empty());
    EXPECT_EQ(m.GetAliveCount(), 2u);
}

// A 4096-byte payload, so the Bulky pool needs more committed memory after few values.
struct Bulky : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct storetest::Bulky";
    char bytes[4096] = {};
};

// Every memory commit fails while one of these lives.
struct CommitFailure {
    // The destructor ends the failure, so leaving the scope brings commits back.
    CommitFailure() { KV::ReservedMemory::SimulateCommitFailure(true); }
    ~CommitFailure() { KV::ReservedMemory::SimulateCommitFailure(false); }
};

// Fault: a pool whose memory could not grow still let the entity into the
// archetype, so it held a type with no stored value and query columns ran
// shorter than the entity list.
TEST(Faults, APoolThatCannotGrowRefusesTheWholeChange)
{
    Store store;
    EntityManager& m = store.manager;
    m.RegisterComponent<Bulky>();
    // Made before the failure, so both pools have committed their first step and first can be
    // cloned.
    const Entity first = m.CreateEntity<Position, Bulky>({}, {}); // each pool commits its first step
    std::vector<Entity> plain;
    // Position-only entities, later used as targets for adding Bulky.
    for (int i = 0; i < 40; ++i)
        plain.push_back(m.CreateEntity<Position>({}));
    const KV::ArchetypeHandle both = m.GetOrCreateArchetype<Position, Bulky>();
    std::uint32_t attempts = 0;
    testing::internal::CaptureStdout();
    {
        CommitFailure failing;
        for (Entity e : plain) {
            m.CreateEntity<Position, Bulky>({}, {});
            m.CreateEntityInArchetype(both);
            m.CloneEntity(first);
            m.AddComponent<Bulky>(e);
            // Four attempts per loop: typed creation, archetype creation, cloning and adding.
            attempts += 4;
        }
    }
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("cannot grow"), std::string::npos) << output.substr(0, 400);

    // Every pooled type in every live signature must have stored data, so no refused change left
    // an entity half moved.
    for (Entity e : m.GetAllEntities()) {
        for (std::int32_t type : *m.GetSignature(e)) {
            if (KV::ComponentRegistry::IsPooled(type)) {
                EXPECT_NE(m.GetComponentStore().GetComponentData(e, type), nullptr) << e.index;
            }
        }
    }
    KV::EntityQuery query{KV::With<Position>(), KV::With<Bulky>()};
    m.RefreshQuery(query);
    ASSERT_EQ(query.typeOrder.size(), 2u);
    // Both query columns must be as long as the entity count.
    EXPECT_EQ(query.componentArrays[0].size(), query.count);
    EXPECT_EQ(query.componentArrays[1].size(), query.count);
    EXPECT_LT(query.count, 1u + attempts); // some were refused
    // Every Bulky holder also holds Position, so Bulky's owners match the query count.
    EXPECT_EQ(store.Owners<Bulky>().size(), query.count);

    // With memory back, the same change goes through.
    EXPECT_TRUE(m.IsAlive(m.CreateEntity<Position, Bulky>({}, {})));
}

} // namespace
