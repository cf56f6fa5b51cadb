// One SpriteSheetSystem step (queries refreshed, frames advanced, "src" set,
// components written back) over animated units, each on a sheet of its own
// holding the 20 clips of the enemy warrior and playing its idle clip.
// Run from the programs' folder under a display, e.g.
//   cd build/bin && xvfb-run -a -s '-screen 0 1280x720x24' ./bench_spritesheet
#include "kv/app/GLContext.h"
#include "kv/app/Window.h"
#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/Renderer.h"
#include "kv/render/ResourceManager.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/sprite/SpriteSheetSystem.h"
#include "kv/sprite/UnitAnimations.h"

#include <benchmark/benchmark.h>

namespace {

void SpriteSheetStep(benchmark::State& state)
{
    KV::Window window;
    KV::GLContext context;
    context.SetHandle(window.GetHandle());
    if (!context.Create())
    {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    KV::ResourceManager::Instance().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    {
        KV::World world(&context);
        KV::EntityManager& entities = *world.GetSystem<KV::EntityManager>();
        entities.RegisterComponent<KV::COMPONENT::WorldTransform>();
        world.AddSystem<KV::RenderSystem>();
        KV::SpriteSheetSystem* system = world.AddSystem<KV::SpriteSheetSystem>();

        const std::vector<KV::SpriteClip> clips = KV::BuildEnemyWarriorAnimations();
        const KV::COMPONENT::Renderer renderer("Resources\\Textures\\Characters\\Enemy\\Warrior\\Enemy_Idle.dds");
        for (int i = 0; i < state.range(0); ++i)
        {
            KV::COMPONENT::SpriteSheetAnimation animation;
            animation.spriteSheetId = KV::SpriteClipLibrary::Instance().CreateSheet();
            for (const KV::SpriteClip& clip : clips)
                KV::SpriteClipLibrary::Instance().AddClip(animation.spriteSheetId, clip);
            animation.SetCurrentClip("IDLE LEFT");
            animation.currentFrame = static_cast<std::uint32_t>(i % 51);
            KV::COMPONENT::Renderer own = renderer;
            own.uniformSetId = 0; // a set of its own, given when the Renderer is added
            entities.CreateEntity(KV::COMPONENT::WorldTransform({0, 0, 0}, {0, 0, 0}, {1, 1, 1}), own, animation);
        }
        for (auto _ : state)
            system->Update();
        state.SetItemsProcessed(state.iterations() * state.range(0));
        world.Clear();
    }
    KV::ResourceManager::Instance().Shutdown();
}

} // namespace

BENCHMARK(SpriteSheetStep)->Arg(1000)->Unit(benchmark::kMicrosecond);
