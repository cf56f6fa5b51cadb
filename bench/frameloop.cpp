// The main loop's own cost: one fixed step and one frame of the main-menu
// scene (its camera and background) through the real engine systems.
// Run from the programs' folder under a display, e.g.
//   cd build/bin && xvfb-run -a -s '-screen 0 1280x720x24' ./bench_frameloop
#include "kv/app/GLContext.h"
#include "kv/app/Window.h"
#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/transform/TransformSystem.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/ResourceManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void MainMenuFrame(benchmark::State& state)
{
    KV::Window window;
    KV::GLContext context;
    context.SetHandle(window.GetHandle());
    if (!context.Create())
    {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    window.Resize(1280, 720);
    KV::ResourceManager::Instance().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    KV::ResourceManager::Instance().CreatePlaneQuad("Plane", 0.5f, 0.5f);
    {
        KV::World world(&context);
        world.AddSystem<KV::TransformSystem>();
        world.AddSystem<KV::CameraSystem>();
        world.AddSystem<KV::RenderSystem>();
        world.LoadScene("Resources\\Scenes\\MainMenu.scene");
        if (world.GetSystem<KV::EntityManager>()->GetAllEntities().empty())
        {
            state.SkipWithError("the main-menu scene did not load; run from the programs' folder");
            return;
        }
        for (auto _ : state)
        {
            world.UpdateStep();
            world.Draw();
        }
    }
    KV::ResourceManager::Instance().Shutdown();
}

} // namespace

BENCHMARK(MainMenuFrame)->Unit(benchmark::kMicrosecond);
