// One TransformSystem step over 10,000 entities, half of them roots and half
// attached to one of the roots.
#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/transform/Attach.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformSystem.h"
#include "kv/transform/TransformTags.h"

#include <benchmark/benchmark.h>

namespace {

using namespace KV::COMPONENT;

void BM_TransformStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    KV::World world;
    world.AddSystem<KV::TransformSystem>();
    KV::EntityManager& store = *world.GetSystem<KV::EntityManager>();
    std::vector<KV::Entity> roots;
    for (int i = 0; i < count / 2; ++i) {
        const float f = static_cast<float>(i);
        roots.push_back(store.CreateEntity(Transform({f, -f, 0}, {0, 0, 0.001f * f}, {1, 1, 1})));
    }
    for (int i = 0; i < count / 2; ++i) {
        const KV::Entity child = store.CreateEntity(Transform({1, 2, 0}, {0, 0, 0.5f}, {1, 1, 1}));
        store.CreateEntity(Attach(roots[static_cast<std::size_t>(i)], child));
    }
    // Matrices, then the attachments, then the first composition of the children.
    for (int i = 0; i < 3; ++i) world.UpdateStep();
    for (auto _ : state) {
        world.UpdateStep();
    }
    state.counters["entities"] = count;
}
BENCHMARK(BM_TransformStep)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
