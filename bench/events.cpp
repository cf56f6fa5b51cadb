// Publishing one event to a number of subscribed handlers, record creation and
// release included.
#include "kv/ecs/EventManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// An event carrying an entity id and a damage amount.
struct Hit : KV::Event
{
    Hit(std::uint64_t entity, int damage)
        : entity(entity)
        , damage(damage)
    {
    }
    std::uint64_t entity;
    int damage;
};

struct Counter
{
    std::int64_t total = 0;
    // Adds the hit's damage to this counter's own running total.
    void OnHit(Hit* hit) { total += hit->damage; }
};

void Publish(benchmark::State& state)
{
    KV::EventManager events;
    // One Counter per handler; the vector is never resized afterwards, so the addresses given to
    // Subscribe stay valid.
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    for (Counter& counter : counters)
        events.Subscribe(&counter, &Counter::OnHit);
    // Each iteration creates a fresh Hit and publishes it.
    for (auto _ : state)
        events.Publish(KV::EventManager::New<Hit>(7, 3));
    benchmark::DoNotOptimize(counters.front().total);
    // Items are iterations times handlers: with Arg(10), 100 iterations report 1000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(Publish)->Arg(1)->Arg(10)->Arg(100);

} // namespace
