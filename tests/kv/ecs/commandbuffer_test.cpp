/*
 * Tests CommandBuffer against a store's EntityManager: recorded commands change nothing until
 * Playback, which runs them in push order, uses values copied at push time and leaves the buffer
 * empty. Each case starts from a fresh storetest::Store and compares the EventLog names its
 * playback produced. Commands that event handlers push while a playback runs wait in the buffer
 * for the next Playback.
 */
#include "kv/ecs/CommandBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StoreFixture.h"

namespace {

using namespace storetest;
using KV::CommandBuffer;
using KV::Entity;
using KV::EntityManager;
using Names = std::vector<std::string>;

// Two commands for one entity play in push order.
TEST(CommandBuffer, CommandsPlayInPushOrder)
{
    // holdsVelocity and dx give the entity's state after playback; dx is 0 where Velocity is gone
    // because GetComponent then returns Velocity's default.
    struct Case {
        const char* name;
        std::function<void(CommandBuffer&, Entity)> push;
        bool holdsVelocity;
        float dx;
        Names events;
    };
    const Case cases[] = {
        {"remove then add",
         [](CommandBuffer& b, Entity e) {
             b.RemoveComponent<Velocity>(e);
             b.AddComponent<Velocity>(e, {9, 9});
         },
         true, 9, {"ComponentRemove:Velocity", "ComponentCreate:Velocity"}},
        {"add then remove",
         [](CommandBuffer& b, Entity e) {
             b.AddComponent<Velocity>(e, {9, 9});
             b.RemoveComponent<Velocity>(e);
         },
         false, 0, {"ComponentRemove:Velocity"}}, // the add overwrites the held value, no event
        {"set", [](CommandBuffer& b, Entity e) { b.SetComponent<Velocity>(e, {4, 4}); }, true, 4, {}},
        {"remove entity then add", [](CommandBuffer& b, Entity e) {
             b.RemoveEntity(e);
             b.AddComponent<Marker>(e);
             b.SetComponent<Velocity>(e, {5, 5});
             b.RemoveComponent<Velocity>(e);
             b.CloneEntity(e);
             b.RemoveEntity(e);
         },
         false, 0, {"EntityRemove"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store store;
        const Entity e = store.manager.CreateEntity<Position, Velocity>({}, {1, 1});
        // The creation events of the setup entity are dropped so each case sees only what its
        // playback publishes.
        store.log.entries.clear();
        CommandBuffer buffer;
        c.push(buffer, e);
        EXPECT_TRUE(store.manager.HasComponent<Velocity>(e)); // nothing happens before playback
        buffer.Playback(store.manager);
        EXPECT_TRUE(buffer.Empty());
        EXPECT_EQ(store.manager.HasComponent<Velocity>(e), c.holdsVelocity);
        EXPECT_EQ(store.manager.GetComponent<Velocity>(e).dx, c.dx);
        EXPECT_EQ(store.log.Names(), c.events);
    }
}

TEST(CommandBuffer, RecordedValuesAreCopies)
{
    Store store;
    const Entity e = store.manager.CreateEntity<Position>({});
    CommandBuffer buffer;
    Velocity velocity{1, 2};
    Position position{3, 4};
    // The buffer keeps its own copies of both values, so the later edits to the locals never reach
    // the store.
    buffer.AddComponent(e, velocity);
    buffer.SetComponent(e, position);
    velocity.dx = 100;
    position.x = 100;
    buffer.Playback(store.manager);
    EXPECT_EQ(store.manager.GetComponent<Velocity>(e).dx, 1);
    EXPECT_EQ(store.manager.GetComponent<Position>(e).x, 3);
}

TEST(CommandBuffer, CreationKindsAndCommandsPushedDuringPlayback)
{
    struct Pusher {
        CommandBuffer* buffer;
        void OnEntityCreate(KV::EVENT::EntityCreateEvent* e) { buffer->AddComponent<Marker>(e->entity); }
    };
    Store store;
    CommandBuffer buffer;
    Pusher pusher{&buffer};
    store.events.Subscribe(&pusher, &Pusher::OnEntityCreate);
    // The plain creation gets Entity{1, 0} and the archetype creation Entity{2, 0}, whose Health
    // slot starts from the prototype value 100.
    buffer.CreateEntity();
    buffer.CreateEntityInArchetype(store.manager.GetOrCreateArchetype<Health>());
    buffer.Playback(store.manager);
    EXPECT_EQ(store.manager.GetAliveCount(), 2u);
    EXPECT_EQ(store.manager.GetComponent<Health>(Entity{2, 0}).value, 100);
    // The handlers' pushes wait for the next playback.
    ASSERT_EQ(buffer.Size(), 2u);
    EXPECT_FALSE(store.manager.HasComponent<Marker>(Entity{1, 0}));
    buffer.Playback(store.manager);
    EXPECT_TRUE(store.manager.HasComponent<Marker>(Entity{1, 0}));
    EXPECT_TRUE(store.manager.HasComponent<Marker>(Entity{2, 0}));
}

} // namespace
