// The engine arena against glibc malloc/free for event-sized blocks, with a
// given number of blocks kept alive around the measured operations.
#include "kv/core/VariadicMemoryManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

// Sizes of event records: an id, an id and a type, a name string, a few values.
constexpr std::size_t EventSizes[] = {16, 24, 32, 40, 48, 64};

struct Malloc
{
    void* Allocate(std::size_t size) { return std::malloc(size); }
    void Free(void* pointer) { std::free(pointer); }
};

struct Arena
{
    std::unique_ptr<KV::VariadicMemoryManager> arena = std::make_unique<KV::VariadicMemoryManager>();
    void* Allocate(std::size_t size) { return arena->Allocate(size, 1); }
    void Free(void* pointer) { arena->Free(pointer); }
};

std::vector<void*> MakeLive(auto& allocator, std::size_t count)
{
    std::vector<void*> live;
    live.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        live.push_back(allocator.Allocate(EventSizes[i % std::size(EventSizes)]));
    return live;
}

// What the event machinery does: a record made, delivered and given back at
// once, while handlers and lists stay alive.
template <class Allocator>
void AllocateThenFree(benchmark::State& state)
{
    Allocator allocator;
    std::vector<void*> live = MakeLive(allocator, static_cast<std::size_t>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        void* block = allocator.Allocate(EventSizes[i++ % std::size(EventSizes)]);
        benchmark::DoNotOptimize(block);
        allocator.Free(block);
    }
    for (void* block : live)
        allocator.Free(block);
}

// Blocks of mixed sizes given back in random order and replaced, so that
// holes open all over the live blocks.
template <class Allocator>
void RandomReplace(benchmark::State& state)
{
    Allocator allocator;
    std::vector<void*> live = MakeLive(allocator, static_cast<std::size_t>(state.range(0)));
    std::mt19937 random(1);
    for (auto _ : state) {
        const std::size_t index = random() % live.size();
        allocator.Free(live[index]);
        live[index] = allocator.Allocate(EventSizes[random() % std::size(EventSizes)]);
        benchmark::DoNotOptimize(live[index]);
    }
    for (void* block : live)
        allocator.Free(block);
}

BENCHMARK(AllocateThenFree<Malloc>)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(AllocateThenFree<Arena>)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(RandomReplace<Malloc>)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(RandomReplace<Arena>)->Arg(10)->Arg(1000)->Arg(100000);

} // namespace
