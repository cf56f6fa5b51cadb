/*
 * Drives PhysicsSystem through a full KV::World, so components go in, a world step runs, and
 * results are read back from the same store. The fixture creates bodies from Transform,
 * PhyObjProperties, Metrics, a shape and a mover or static tag, and CollisionLog receives events
 * through the EventManager subscription made in the constructor. The global time scale is set to 1
 * on construction and again on destruction, so a test that sets it to 0 cannot leak into the next
 * one.
 */
#include "kv/core/GameClock.h"
#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/physics/AABB.h"
#include "kv/physics/BC.h"
#include "kv/physics/CollisionEvent.h"
#include "kv/physics/ConstForce.h"
#include "kv/physics/LForce.h"
#include "kv/physics/Metrics.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/physics/PhysicsTags.h"
#include "kv/physics/QuadTreeData.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformSystem.h"
#include "kv/transform/WorldTransform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace KV::COMPONENT;
using namespace KV::TAG;
using KV::Entity;
using KV::KMFLOAT3;

constexpr float kDt = static_cast<float>(1.0 / 60.0);

struct CollisionLog {
    std::vector<KV::EVENT::CollisionEvent> events;
    // Stores a copy of each event, so the log does not rely on the pointer after the call returns.
    void OnCollision(KV::EVENT::CollisionEvent* e) { events.push_back(*e); }
};

class PhysicsSystemTest : public testing::Test {
protected:
    // Members initialise in declaration order, and world is declared before store, so world exists
    // when GetSystem is called here.
    PhysicsSystemTest() : store(*world.GetSystem<KV::EntityManager>()) {
        KV::SetTimeScale(1.0);
        world.AddSystem<KV::TransformSystem>();
        physics = world.AddSystem<KV::PhysicsSystem>();
        world.GetSystem<KV::EventManager>()->Subscribe(&log, &CollisionLog::OnCollision);
    }
    ~PhysicsSystemTest() override { KV::SetTimeScale(1.0); }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.UpdateStep();
    }

    static PhyObjProperties Props(float mass = 1, float restitution = 0, std::int32_t layer = 0, bool resolve = true) {
        return PhyObjProperties(mass, restitution, layer, resolve);
    }
    static Transform At(KMFLOAT3 p) { return Transform(p, {0, 0, 0}, {1, 1, 1}); }
    static BC Circle(float radius) {
        BC c;
        c.Radius = radius;
        return c;
    }

    Entity BoxMover(KMFLOAT3 p, KMFLOAT3 v, float half = 1, PhyObjProperties props = Props()) {
        return store.CreateEntity(At(p), props, Metrics(v), AABB(half, half, {0, 0, 0}), PhyNonStaticObj());
    }
    Entity CircleMover(KMFLOAT3 p, KMFLOAT3 v, float radius = 1, PhyObjProperties props = Props()) {
        return store.CreateEntity(At(p), props, Metrics(v), Circle(radius), PhyNonStaticObj());
    }
    Entity BoxStatic(KMFLOAT3 p, float half = 1, PhyObjProperties props = Props()) {
        return store.CreateEntity(At(p), props, AABB(half, half, {0, 0, 0}), PhyStaticObj());
    }

    KMFLOAT3 Position(Entity e) { return store.GetComponent<Transform>(e).position; }
    KMFLOAT3 Velocity(Entity e) { return store.GetComponent<Metrics>(e).Velocity; }

    KV::World world;
    KV::EntityManager& store;
    KV::PhysicsSystem* physics = nullptr;
    CollisionLog log;
};

TEST_F(PhysicsSystemTest, StaysInGroupZeroWithItsDefaults) {
    // The defaults: group 0, damping 0.01, and a tree from -2000 spanning 4000.
    EXPECT_EQ(physics->GetGroup(), 0);
    EXPECT_EQ(physics->GetLinearDamping(), 0.01f);
    EXPECT_EQ(physics->GetQuadTree().X(), -2000.0f);
    EXPECT_EQ(physics->GetQuadTree().Width(), 4000.0f);
}

TEST_F(PhysicsSystemTest, MoversMoveAndTransformsFollowInTheSameStep) {
    const Entity e = BoxMover({0, 0, 0}, {60, 0, 0});
    Step();
    // Damping takes 60 to 60 * (1 - 0.01/60) = 59.99 before integration, so the position moves by
    // the damped velocity times dt.
    const float v = 60 * (1 - 0.01f * kDt);
    EXPECT_NEAR(Velocity(e).x, v, 1e-4f);
    EXPECT_NEAR(Position(e).x, v * kDt, 1e-5f);
    Step();
    // Physics (group 0) runs before the transforms (group 2).
    EXPECT_NEAR(store.GetComponent<WorldTransform>(e).position.x, Position(e).x, 1e-6f);
}

TEST_F(PhysicsSystemTest, LinearForcesAgeAndTheirHoldersGo) {
    const Entity target = BoxMover({0, 0, 0}, {0, 0, 0}, 1, Props(2));
    LForce push;
    push.LinearForce = {120, 0, 0};
    push.EntityID = target.index;
    push.TotalLifeTime = 1.5f * kDt; // live in the first step only
    const Entity holder = store.CreateEntity(push);
    LForce never;
    never.LinearForce = {0, 1000, 0};
    never.EntityID = target.index;
    never.TotalLifeTime = 0;
    const Entity instant = store.CreateEntity(never);

    Step();
    EXPECT_FALSE(store.IsAlive(instant)); // expired at once, never applied
    EXPECT_TRUE(store.IsAlive(holder));
    // A force of 120 on mass 2 gives acceleration 60. The force of 1000 never adds any.
    EXPECT_NEAR(store.GetComponent<Metrics>(target).Acceleration.x, 60, 1e-4f);
    EXPECT_EQ(store.GetComponent<Metrics>(target).Acceleration.y, 0.0f);
    EXPECT_NEAR(store.GetComponent<LForce>(holder).age, kDt, 1e-7f);

    Step();
    // After two steps the age 2 * kDt is past 1.5 * kDt, so the holder entity is removed and
    // TotalForce, rebuilt from live forces only, returns to 0.
    EXPECT_FALSE(store.IsAlive(holder));
    EXPECT_EQ(store.GetComponent<Metrics>(target).TotalForce.x, 0.0f);
}

TEST_F(PhysicsSystemTest, ConstantMovesRunForTheirTimeThenStop) {
    const Entity unit = BoxMover({0, 0, 0}, {0, 0, 0});
    const float time = 2.5f * kDt; // live for two steps
    store.AddComponent(unit, ConstForce({0, 0, 0}, {64, 32, 0}, time));
    Step();
    // 64 / (2.5 / 60) = 64 * 24 = 1536.
    EXPECT_EQ(Velocity(unit).x, 64 / time);
    Step();
    EXPECT_TRUE(store.HasComponent<ConstForce>(unit));
    Step(); // age reaches the time: stopped and removed after the step
    EXPECT_EQ(Velocity(unit).x, 0.0f);
    EXPECT_FALSE(store.HasComponent<ConstForce>(unit));
    // Only the first two steps moved it; in the third the velocity was already 0 before
    // integration.
    EXPECT_NEAR(Position(unit).x, 2 * kDt * 64 / time, 1e-3f);

    // Inactive: held still, never removed.
    const Entity stunned = BoxMover({100, 0, 0}, {5, 0, 0});
    ConstForce held({0, 0, 0}, {64, 0, 0}, kDt);
    held.active = false;
    store.AddComponent(stunned, held);
    Step(5);
    EXPECT_EQ(Velocity(stunned).x, 0.0f);
    EXPECT_TRUE(store.HasComponent<ConstForce>(stunned));
    EXPECT_EQ(store.GetComponent<ConstForce>(stunned).age, 0.0f);

    // No time at all: no velocity, gone after its first step.
    const Entity instant = BoxMover({-100, 0, 0}, {0, 0, 0});
    store.AddComponent(instant, ConstForce({0, 0, 0}, {64, 0, 0}, 0));
    Step();
    EXPECT_EQ(Velocity(instant).x, 0.0f);
    EXPECT_EQ(Position(instant).x, -100.0f);
    EXPECT_FALSE(store.HasComponent<ConstForce>(instant));
}

TEST_F(PhysicsSystemTest, CollisionEventsNameBothBodies) {
    const Entity circle = CircleMover({0, 0, 0}, {0, 0, 0}, 1, Props(1, 0, 3));
    const Entity box = BoxMover({1.5f, 0, 0}, {-1, 0, 0}, 1, Props(1, 0, 0));
    // The wall has layer 3 and mass 0, so it meets the circle (layer 3) and the box (layer 0). At
    // 3 apart with half 1 each, the box and wall never touch.
    const Entity wall = BoxStatic({-1.5f, 0, 0}, 1, Props(0, 0, 3));
    Step();
    ASSERT_EQ(log.events.size(), 2u);
    // Box movers look first; between a box and a circle the box is A.
    EXPECT_EQ(log.events[0].EntityA, box);
    EXPECT_EQ(log.events[0].EntityB, circle);
    EXPECT_EQ(log.events[0].LayerA, 0);
    EXPECT_EQ(log.events[0].LayerB, 3);
    EXPECT_FALSE(log.events[0].StaticA);
    // Wall against circle: the box shape again makes the static body A.
    EXPECT_EQ(log.events[1].EntityA, wall);
    EXPECT_TRUE(log.events[1].StaticA);
    EXPECT_FALSE(log.events[1].StaticB);
    EXPECT_EQ(Position(wall).x, -1.5f);
}

TEST_F(PhysicsSystemTest, TimeScaleZeroFreezesTimeButNotCollisions) {
    // The time scale is set before any entity exists, so no step runs at time scale 1.
    KV::SetTimeScale(0.0);
    const Entity a = BoxMover({0, 0, 0}, {1, 0, 0});
    const Entity b = BoxMover({1.49f, 0, 0}, {0, 0, 0});
    const Entity mover = BoxMover({500, 0, 0}, {0, 0, 0});
    store.AddComponent(mover, ConstForce({0, 0, 0}, {10, 0, 0}, 1));
    LForce push;
    push.LinearForce = {5, 0, 0};
    push.EntityID = mover.index;
    push.TotalLifeTime = 0.5f;
    const Entity holder = store.CreateEntity(push);

    Step(3);
    EXPECT_EQ(store.GetComponent<LForce>(holder).age, 0.0f);
    EXPECT_EQ(store.GetComponent<ConstForce>(mover).age, 0.0f);
    // The constant move still sets the velocity, but with no time nothing integrates it.
    EXPECT_EQ(Velocity(mover).x, 10.0f); // still set every step
    EXPECT_EQ(Position(mover).x, 500.0f);
    // The overlapping pair is pushed apart and reported although time stands still.
    EXPECT_FALSE(log.events.empty());
    // Correction alone separates a and b.
    EXPECT_LT(Position(a).x, 0.0f);
    EXPECT_GT(Position(b).x, 1.49f);
}

TEST_F(PhysicsSystemTest, ABodyInBothSetsKeepsItsPosition) {
    // Metrics and neither tag: a mover and a static at once.
    const Entity both = store.CreateEntity(At({0, 0, 0}), Props(), Metrics({6, 0, 0}), AABB(1, 1, {0, 0, 0}));
    Step();
    // Position stays 0 even though the damped velocity is about 6.
    EXPECT_EQ(Position(both).x, 0.0f);
    EXPECT_NE(Velocity(both).x, 6.0f); // damped all the same
    EXPECT_TRUE(log.events.empty());   // never meets itself
}

TEST_F(PhysicsSystemTest, AQuadTreeAreaReplacesTheBoundsAndStays) {
    // The arguments are x, y, width and height, as the checks on X, Y and Height show.
    const Entity area = store.CreateEntity(QuadTreeData(-10, -20, 30, 40));
    Step();
    EXPECT_EQ(physics->GetQuadTree().X(), -10.0f);
    EXPECT_EQ(physics->GetQuadTree().Height(), 40.0f);
    // Removing the area entity keeps the last bounds rather than restoring the defaults.
    store.RemoveEntity(area);
    Step();
    EXPECT_EQ(physics->GetQuadTree().Y(), -20.0f);
}

TEST_F(PhysicsSystemTest, ZeroMassMoversNeverDivideByZero) {
    const Entity ghost = BoxMover({0, 0, 0}, {1, 0, 0}, 1, Props(0));
    const Entity wall = BoxStatic({1.5f, 0, 0}, 1, Props(0));
    LForce push;
    push.LinearForce = {5, 0, 0};
    push.EntityID = ghost.index;
    push.TotalLifeTime = 1;
    store.CreateEntity(push);
    Step(3);
    EXPECT_TRUE(std::isfinite(Position(ghost).x));
    EXPECT_TRUE(std::isfinite(Velocity(ghost).x));
    EXPECT_EQ(store.GetComponent<Metrics>(ghost).Acceleration.x, 0.0f);
    EXPECT_EQ(Position(wall).x, 1.5f);
    // The mover advances only 1 * kDt per step from an overlap of 0.5, so it reports in each of
    // the three steps.
    EXPECT_EQ(log.events.size(), 3u);
}

} // namespace
