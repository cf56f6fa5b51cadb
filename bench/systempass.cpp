// One system pass through the world's framing, and command playback.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "kv/ecs/ComponentSystem.h"
#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"

namespace {

// Velocity's defaults of 1 make each pass add 1 to every x and y; z is never changed.
struct Position : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct bench::PassPosition";
    float x = 0, y = 0, z = 0;
};
struct Velocity : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct bench::PassVelocity";
    float dx = 1, dy = 1, dz = 1;
};
struct Marker : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct bench::PassMarker";
};

// Refresh the query, gather both columns, change every value, write back; the
// framing then replays the (empty) command buffer and empties the query.
class MoveSystem : public KV::ComponentSystem {
public:
    // Marker is registered here but left out of the query, so entities carrying it still match;
    // OnUpdate reads the query at index 0.
    void OnCreate(std::uint32_t) override
    {
        entityManager->RegisterComponent<Position>();
        entityManager->RegisterComponent<Velocity>();
        entityManager->RegisterComponent<Marker>();
        queries.emplace_back(KV::EntityQuery{KV::MakeComponentType<Position>(), KV::MakeComponentType<Velocity>()});
    }
    void OnUpdate() override
    {
        KV::EntityQuery& query = queries[0];
        // Both columns come from the same query and are paired by index.
        std::vector<Position> positions = query.GetComponents<Position>();
        const std::vector<Velocity> velocities = query.GetComponents<Velocity>();
        for (std::size_t i = 0; i < positions.size(); ++i) {
            positions[i].x += velocities[i].dx;
            positions[i].y += velocities[i].dy;
        }
        query.SetComponents(positions);
    }
    // Exposes the system's command buffer so the benchmark can queue commands directly.
    KV::CommandBuffer& Commands() { return commands; }
};

void SystemPass(benchmark::State& state)
{
    KV::World world;
    MoveSystem* system = world.AddSystem<MoveSystem>();
    KV::EntityManager& entities = *world.GetSystem<KV::EntityManager>();
    for (int i = 0; i < state.range(0); ++i) {
        // Every third entity also gets Marker: with 1,000 entities, 334 have it and 666 don't,
        // giving two archetypes that both match the query.
        const KV::Entity e = entities.CreateEntity<Position, Velocity>({}, {});
        // Leave holes and a second archetype, as a played scene has.
        if (i % 3 == 0)
            entities.AddComponent<Marker>(e);
    }
    for (auto _ : state)
        system->Update();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * state.range(0)));
}
BENCHMARK(SystemPass)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// 1,000 commands, half adds and half removes, replayed after a pass.
void ReplayCommands(benchmark::State& state)
{
    KV::World world;
    MoveSystem* system = world.AddSystem<MoveSystem>();
    KV::EntityManager& entities = *world.GetSystem<KV::EntityManager>();
    std::vector<KV::Entity> targets;
    // 500 targets, each given one add and one remove, make 1,000 commands per iteration.
    for (int i = 0; i < 500; ++i)
        targets.push_back(entities.CreateEntity<Position, Velocity>({}, {}));
    for (auto _ : state) {
        for (KV::Entity e : targets)
            system->Commands().AddComponent<Marker>(e);
        for (KV::Entity e : targets)
            system->Commands().RemoveComponent<Marker>(e);
        // Each target's add is queued before its remove, so a replay in queued order leaves every
        // target without Marker, as it began.
        system->FlushCommands();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 1000));
}
BENCHMARK(ReplayCommands)->Unit(benchmark::kMicrosecond);

} // namespace
