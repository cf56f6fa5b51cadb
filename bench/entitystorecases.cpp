// The entity store's four standard cases, each beside a plain-vector floor that
// does the same work on bare arrays: create then destroy with three components,
// one system pass (pos += vel * dt, written back, with the refresh the world
// performs before the pass), add then remove one component, and reads by id in
// shuffled order. The system pass is timed twice: writing in place through the
// query's columns, and as the engine's systems write it, copying the columns
// out of the query and back (GetComponents, SetComponents). Every case reports
// ns_per_entity; compare medians of several repetitions
// (--benchmark_repetitions=10 --benchmark_report_aggregates_only=true).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string_view>
#include <vector>

#include "kv/ecs/ComponentSystem.h"
#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"

namespace {

struct Position : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct bench::CasePosition";
    float x = 0, y = 0, z = 0;
};
struct Velocity : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct bench::CaseVelocity";
    float dx = 1, dy = 1, dz = 1;
};
struct Health : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct bench::CaseHealth";
    int value = 100;
};

// Plain records of the same sizes for the floors.
struct PlainPosition {
    float x = 0, y = 0, z = 0;
};
struct PlainVelocity {
    float dx = 1, dy = 1, dz = 1;
};
struct PlainHealth {
    int value = 100;
};

constexpr float kDt = 1.0f / 60.0f;

void ReportPerEntity(benchmark::State& state, std::int64_t perIteration)
{
    state.counters["ns_per_entity"] = benchmark::Counter(
        static_cast<double>(perIteration), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

class MoveSystem : public KV::ComponentSystem {
public:
    void OnCreate(std::uint32_t) override
    {
        entityManager->RegisterComponent<Position>();
        entityManager->RegisterComponent<Velocity>();
        entityManager->RegisterComponent<Health>();
        queries.emplace_back(KV::EntityQuery{KV::MakeComponentType<Position>(), KV::MakeComponentType<Velocity>()});
        // Only now registered: a system made before any other case ran saw -1.
        positionIndex = KV::ComponentRegistry::IndexOf<Position>();
        velocityIndex = KV::ComponentRegistry::IndexOf<Velocity>();
    }
    void OnUpdate() override
    {
        if (copied)
            CopiedPass();
        else
            InPlacePass();
    }
    // Through the columns' pointers, each value changed where it lies.
    void InPlacePass()
    {
        KV::EntityQuery& query = queries[0];
        const auto& positions = query.componentArrays[static_cast<std::size_t>(query.ColumnOf(positionIndex))];
        const auto& velocities = query.componentArrays[static_cast<std::size_t>(query.ColumnOf(velocityIndex))];
        for (std::size_t i = 0; i < query.count; ++i) {
            auto* p = static_cast<Position*>(positions[i]);
            const auto* v = static_cast<const Velocity*>(velocities[i]);
            p->x += v->dx * kDt;
            p->y += v->dy * kDt;
            p->z += v->dz * kDt;
        }
    }
    // As the engine's systems do it: copies of the values out of the query,
    // changed, then written back.
    void CopiedPass()
    {
        KV::EntityQuery& query = queries[0];
        std::vector<Position> positions = query.GetComponents<Position>();
        const std::vector<Velocity> velocities = query.GetComponents<Velocity>();
        for (std::size_t i = 0; i < positions.size(); ++i) {
            positions[i].x += velocities[i].dx * kDt;
            positions[i].y += velocities[i].dy * kDt;
            positions[i].z += velocities[i].dz * kDt;
        }
        query.SetComponents(positions);
    }
    bool copied = false;
    std::int32_t positionIndex = -1;
    std::int32_t velocityIndex = -1;
};

// A world with the three types registered (through the move system).
struct Fixture {
    Fixture() : system(world.AddSystem<MoveSystem>()), entities(*world.GetSystem<KV::EntityManager>()) {}
    KV::World world;
    MoveSystem* system;
    KV::EntityManager& entities;
};

void CreateDestroy3(benchmark::State& state)
{
    Fixture fixture;
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<KV::Entity> entities(count);
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i)
            entities[i] = fixture.entities.CreateEntity<Position, Velocity, Health>({}, {}, {});
        for (KV::Entity e : entities)
            fixture.entities.RemoveEntity(e);
    }
    ReportPerEntity(state, state.range(0));
}
BENCHMARK(CreateDestroy3)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void FloorCreateDestroy3(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<PlainPosition> positions;
    std::vector<PlainVelocity> velocities;
    std::vector<PlainHealth> healths;
    positions.reserve(count), velocities.reserve(count), healths.reserve(count);
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            positions.push_back({});
            velocities.push_back({});
            healths.push_back({});
        }
        benchmark::DoNotOptimize(positions.data());
        positions.clear(), velocities.clear(), healths.clear();
    }
    ReportPerEntity(state, state.range(0));
}
BENCHMARK(FloorCreateDestroy3)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// One framed pass: the world's refresh, pos += vel * dt written back, playback and reset.
void SystemPass(benchmark::State& state)
{
    Fixture fixture;
    for (int i = 0; i < state.range(0); ++i)
        fixture.entities.CreateEntity<Position, Velocity>({}, {});
    for (auto _ : state)
        fixture.system->Update();
    ReportPerEntity(state, state.range(0));
}
BENCHMARK(SystemPass)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// The same pass with the values copied out of the query and written back.
void SystemPassCopied(benchmark::State& state)
{
    Fixture fixture;
    fixture.system->copied = true;
    for (int i = 0; i < state.range(0); ++i)
        fixture.entities.CreateEntity<Position, Velocity>({}, {});
    for (auto _ : state)
        fixture.system->Update();
    ReportPerEntity(state, state.range(0));
}
BENCHMARK(SystemPassCopied)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void FloorSystemPass(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<PlainPosition> positions(count);
    const std::vector<PlainVelocity> velocities(count);
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            positions[i].x += velocities[i].dx * kDt;
            positions[i].y += velocities[i].dy * kDt;
            positions[i].z += velocities[i].dz * kDt;
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
    ReportPerEntity(state, state.range(0));
}
BENCHMARK(FloorSystemPass)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void AddRemoveOne(benchmark::State& state)
{
    Fixture fixture;
    std::vector<KV::Entity> entities;
    for (int i = 0; i < state.range(0); ++i)
        entities.push_back(fixture.entities.CreateEntity<Position, Velocity>({}, {}));
    for (auto _ : state) {
        for (KV::Entity e : entities)
            fixture.entities.AddComponent<Health>(e, {});
        for (KV::Entity e : entities)
            fixture.entities.RemoveComponent<Health>(e);
    }
    ReportPerEntity(state, state.range(0));
}
BENCHMARK(AddRemoveOne)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

std::vector<std::uint32_t> ShuffledOrder(std::size_t count)
{
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::mt19937 random(12345);
    std::shuffle(order.begin(), order.end(), random);
    return order;
}

void GetShuffled(benchmark::State& state)
{
    Fixture fixture;
    std::vector<KV::Entity> entities;
    for (int i = 0; i < state.range(0); ++i)
        entities.push_back(fixture.entities.CreateEntity<Position, Velocity, Health>({}, {}, {}));
    std::vector<KV::Entity> shuffled;
    for (std::uint32_t i : ShuffledOrder(entities.size()))
        shuffled.push_back(entities[i]);
    for (auto _ : state) {
        float sum = 0;
        for (KV::Entity e : shuffled)
            sum += fixture.entities.GetComponent<Position>(e).x;
        benchmark::DoNotOptimize(sum);
    }
    ReportPerEntity(state, state.range(0));
}
BENCHMARK(GetShuffled)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void FloorGetShuffled(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<PlainPosition> positions(count);
    const std::vector<std::uint32_t> order = ShuffledOrder(count);
    for (auto _ : state) {
        float sum = 0;
        for (std::uint32_t i : order)
            sum += positions[i].x;
        benchmark::DoNotOptimize(sum);
    }
    ReportPerEntity(state, state.range(0));
}
BENCHMARK(FloorGetShuffled)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

} // namespace
