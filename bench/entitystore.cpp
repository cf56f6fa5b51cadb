// Entity store costs: creating and destroying entities with their components,
// structural changes, and single-entity reads and writes by id.
#include <benchmark/benchmark.h>

#include <string_view>
#include <utility>
#include <vector>

#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"

namespace {

// Each bench component carries a TypeName constant alongside its plain fields.
struct Position : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct bench::Position";
    float x = 0, y = 0, z = 0;
};
struct Velocity : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct bench::Velocity";
    float dx = 0, dy = 0, dz = 0;
};
struct Health : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct bench::Health";
    int value = 100;
};
struct Tag : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct bench::Tag";
};

// The events member is declared before the manager, so it is constructed first and its address is
// valid when the manager's constructor receives it.
struct Store {
    Store() : manager(&events)
    {
        // The four types are registered once here, before any benchmark creates entities with
        // them.
        manager.Initialize(nullptr, 4096);
        manager.RegisterComponent<Position>();
        manager.RegisterComponent<Velocity>();
        manager.RegisterComponent<Health>();
        manager.RegisterComponent<Tag>();
    }
    KV::EventManager events;
    KV::EntityManager manager;
};

// range(0): entities; range(1): components per entity (1 or 3).
void CreateAndDestroy(benchmark::State& state)
{
    // Each iteration creates count entities and removes them all, so every iteration starts from
    // the same empty store.
    Store store;
    const auto count = static_cast<std::size_t>(state.range(0));
    // Any second argument other than 3 gives one component per entity.
    const bool three = state.range(1) == 3;
    // Sized once outside the loop, so its allocation is never timed.
    std::vector<KV::Entity> entities(count);
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i)
            entities[i] = three ? store.manager.CreateEntity<Position, Velocity, Health>({}, {}, {})
                                : store.manager.CreateEntity<Position>({});
        for (KV::Entity e : entities)
            store.manager.RemoveEntity(e);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
// Four runs: 10,000 and 100,000 entities, each with one or three components.
BENCHMARK(CreateAndDestroy)->ArgsProduct({{10'000, 100'000}, {1, 3}})->Unit(benchmark::kMillisecond);

// Each iteration adds Health to every entity and then removes it, a structural change both ways
// that ends with the store as it began.
void AddAndRemoveOneComponent(benchmark::State& state)
{
    Store store;
    std::vector<KV::Entity> entities;
    for (int i = 0; i < state.range(0); ++i)
        entities.push_back(store.manager.CreateEntity<Position, Velocity>({}, {}));
    for (auto _ : state) {
        for (KV::Entity e : entities)
            store.manager.AddComponent<Health>(e, {});
        for (KV::Entity e : entities)
            store.manager.RemoveComponent<Health>(e);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entities.size()));
}
BENCHMARK(AddAndRemoveOneComponent)->Arg(10'000)->Unit(benchmark::kMillisecond);

// Reads and writes by id, in an order that is not the pool's.
void GetAndSetById(benchmark::State& state)
{
    Store store;
    std::vector<KV::Entity> entities;
    for (int i = 0; i < state.range(0); ++i)
        entities.push_back(store.manager.CreateEntity<Position, Velocity>({}, {}));
    // Every even entity has Position removed and re-added with no value given, so neighbouring
    // entities no longer sit in the pool in creation order.
    for (std::size_t i = 0; i < entities.size(); i += 2)
        store.manager.RemoveComponent<Position>(entities[i]), store.manager.AddComponent<Position>(entities[i]);
    for (auto _ : state) {
        for (KV::Entity e : entities) {
            // Read as a copy, changed and written back: one get and one set per entity.
            Position p = store.manager.GetComponent<Position>(e);
            p.x += 1;
            store.manager.SetComponent<Position>(e, p);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entities.size()));
}
BENCHMARK(GetAndSetById)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// Memory committed by the pools: only types that hold components cost memory.
template <int N>
struct Many : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct bench::Many";
    // Sixteen floats, 64 bytes per component.
    float values[16] = {};
};

// The fold registers Many<0> through Many<N-1> in order.
template <int... Ns>
void RegisterMany(KV::EntityManager& manager, std::integer_sequence<int, Ns...>)
{
    (manager.RegisterComponent<Many<Ns>>(), ...);
}

// The store is built inside the loop, so the count reflects a fresh store with 200 extra types of
// which only Many<0> ever holds components.
void CommittedMemoryWithManyTypes(benchmark::State& state)
{
    for (auto _ : state) {
        Store store;
        RegisterMany(store.manager, std::make_integer_sequence<int, 200>{});
        for (int i = 0; i < state.range(0); ++i)
            store.manager.CreateEntity<Position, Many<0>>({}, {});
        // CommittedBytes is read after creating the entities and shown in KiB; with zero entities
        // it shows what registration alone commits.
        state.counters["committed_KiB"] =
            static_cast<double>(store.manager.GetComponentStore().CommittedBytes()) / 1024.0;
    }
}
// One iteration per argument; 0 and 10,000 entities compare an empty store with a filled one.
BENCHMARK(CommittedMemoryWithManyTypes)->Arg(0)->Arg(10'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
