// Physics steps over moving boxes and circles spread across the default
// quadtree bounds: the whole system step through a world, and its collision
// work alone (broad phase, pair tests, response) over copied bodies.
#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/physics/PhysicsStep.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/physics/PhysicsTags.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace KV::COMPONENT;

KV::BodySets MakeBodies(int count) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> position(-1850.0f, 1850.0f);
    std::uniform_real_distribution<float> speed(-30.0f, 30.0f);
    std::uniform_real_distribution<float> size(4.0f, 12.0f);
    KV::BodySets bodies;
    for (int i = 0; i < count; ++i) {
        const KV::Entity id{static_cast<std::uint32_t>(i + 1), 0};
        const Transform t({position(random), position(random), 0}, {0, 0, 0}, {1, 1, 1});
        const PhyObjProperties props(1.0f, 0.5f, 0, true);
        const Metrics m({speed(random), speed(random), 0});
        if (i % 2 == 0) {
            auto& set = bodies.boxMovers;
            set.entities.push_back(id);
            set.transforms.push_back(t);
            set.properties.push_back(props);
            set.metrics.push_back(m);
            set.shapes.push_back(AABB(size(random), size(random), {0, 0, 0}));
        } else {
            auto& set = bodies.circleMovers;
            BC circle;
            circle.Radius = size(random);
            set.entities.push_back(id);
            set.transforms.push_back(t);
            set.properties.push_back(props);
            set.metrics.push_back(m);
            set.shapes.push_back(circle);
        }
    }
    return bodies;
}

void BM_CollisionWork(benchmark::State& state) {
    const KV::BodySets start = MakeBodies(static_cast<int>(state.range(0)));
    KV::BodySets bodies;
    KV::QuadTree tree;
    std::vector<KV::CollisionContact> contacts;
    std::size_t reports = 0;
    for (auto _ : state) {
        // Every step starts from the same spread, so bodies never drift out of the bounds.
        state.PauseTiming();
        bodies = start;
        contacts.clear();
        state.ResumeTiming();
        KV::FindContacts(tree, bodies, contacts);
        KV::ResolveContacts(bodies, contacts, 1.0f / 60.0f, [&](const KV::CollisionReport&) { ++reports; });
    }
    state.counters["contacts/step"] =
        benchmark::Counter(static_cast<double>(reports), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CollisionWork)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A full PhysicsSystem step. Velocities are reversed every few seconds of
// simulated time (outside the timing), so the bodies stay inside the bounds
// however many steps are measured.
void BM_PhysicsStep(benchmark::State& state) {
    const KV::BodySets start = MakeBodies(static_cast<int>(state.range(0)));
    KV::World world;
    world.AddSystem<KV::PhysicsSystem>();
    KV::EntityManager& store = *world.GetSystem<KV::EntityManager>();
    // TransformSystem owns Transform; it is not part of this measurement.
    store.RegisterComponent<Transform>();
    std::vector<KV::Entity> movers;
    for (std::size_t i = 0; i < start.boxMovers.Size(); ++i) {
        movers.push_back(store.CreateEntity(start.boxMovers.transforms[i], start.boxMovers.properties[i],
                                            start.boxMovers.metrics[i], start.boxMovers.shapes[i],
                                            KV::TAG::PhyNonStaticObj()));
    }
    for (std::size_t i = 0; i < start.circleMovers.Size(); ++i) {
        movers.push_back(store.CreateEntity(start.circleMovers.transforms[i], start.circleMovers.properties[i],
                                            start.circleMovers.metrics[i], start.circleMovers.shapes[i],
                                            KV::TAG::PhyNonStaticObj()));
    }
    int steps = 0;
    for (auto _ : state) {
        world.UpdateStep();
        if (++steps % 240 == 0) {
            state.PauseTiming();
            for (const KV::Entity e : movers) {
                Metrics m = store.GetComponent<Metrics>(e);
                m.Velocity = {-m.Velocity.x, -m.Velocity.y, -m.Velocity.z};
                store.SetComponent(e, m);
            }
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
