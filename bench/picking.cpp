// One picking step over many pickables under a held button: every box is
// tested and the hits published, with no handler listening.
#include <benchmark/benchmark.h>

#include "kv/app/Input.h"
#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/gui/PickingSystem.h"
#include "kv/physics/AABB.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraMath.h"
#include "kv/render/ScreenToWorld.h"

namespace {

// Every other pickable is under the cursor, so half the boxes are hit and
// the lists grow with the count.
void PickingStep(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    KV::SetViewportReader([] { return KV::KMFLOAT4{0, 0, 1024, 512}; });
    KV::World world;
    KV::EntityManager* entities = world.GetSystem<KV::EntityManager>();
    entities->RegisterComponent<KV::COMPONENT::WorldTransform>();
    entities->RegisterComponent<KV::COMPONENT::AABB>();
    entities->RegisterComponent<KV::COMPONENT::Camera>();
    KV::PickingSystem* picking = world.AddSystem<KV::PickingSystem>();

    KV::COMPONENT::Camera camera({0, 0, 0}, KV::COMPONENT::Camera::Orthographic, true, 0, {0, 0, 1, 1}, -1, 1, 0,
                                 1024, 512);
    camera.SetProjectionMatrix(KV::CameraOrthographicProjection(1024, 512, {1, 1, 1}, -1, 1));
    camera.SetScreenViewMatrix(KV::CameraScreenViewMatrix({0, 0, 0}, {0, 0, 0}));
    entities->CreateEntity(camera);
    for (int i = 0; i < count; ++i)
        entities->CreateEntity(KV::COMPONENT::WorldTransform({static_cast<float>(i % 8), 0, 0}, {0, 0, 0}, {1, 1, 1}),
                               KV::COMPONENT::AABB(i % 2 == 0 ? 20.0f : 1.0f, 20.0f, {0, 0, 0}));
    KV::SetMousePosition(512 + 10, 256);
    KV::SetMouseButtons(1);
    for (auto _ : state)
        picking->Update();
    state.SetItemsProcessed(state.iterations() * count);
    KV::SetMouseButtons(0);
    KV::SetViewportReader({});
}
BENCHMARK(PickingStep)->Arg(64)->Arg(1024)->Arg(8192);

} // namespace
