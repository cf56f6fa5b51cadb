// One update each of the effects, projectile and floating-text systems (queries
// refreshed, every record aged and moved, copies written back) over 200
// effects, half of them following one of 100 flying projectiles, and 50 texts.
// Nothing ends during the run: the life times are long.
// Run from the programs' folder under a display, e.g.
//   cd build/bin && xvfb-run -a -s '-screen 0 1280x720x24' ./bench_combat
#include "kv/app/GLContext.h"
#include "kv/app/Window.h"
#include "kv/app/World.h"
#include "kv/board/EffectsEvent.h"
#include "kv/board/EffectsFollowEvent.h"
#include "kv/combat/DamageUIData.h"
#include "kv/combat/EffectsData.h"
#include "kv/combat/DamageUISystem.h"
#include "kv/combat/EffectsSystem.h"
#include "kv/combat/ProjectileStats.h"
#include "kv/combat/ProjectileSystem.h"
#include "kv/combat/ShootProjectile.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/ResourceManager.h"
#include "kv/sprite/SpriteSheetSystem.h"
#include "kv/text/Font.h"
#include "kv/text/FontSystem.h"
#include "kv/transform/TransformSystem.h"

#include <benchmark/benchmark.h>

#include <iostream>

namespace {

// Used as the life time of every projectile, effect and text, far beyond any run's length.
constexpr float kLong = 1.0e9f;

// Builds 100 projectiles, 200 effects and 50 texts through events and direct entity creation,
// checks the counts, then times the three systems' updates.
void CombatStep(benchmark::State& state)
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
    KV::SetTimeScale(1.0);
    {
        KV::World world(&context);
        KV::EntityManager& entities = *world.GetSystem<KV::EntityManager>();
        KV::EventManager& events = *world.GetSystem<KV::EventManager>();
        world.AddSystem<KV::TransformSystem>();
        world.AddSystem<KV::RenderSystem>();
        world.AddSystem<KV::FontSystem>();
        world.AddSystem<KV::SpriteSheetSystem>();
        world.AddSystem<KV::PhysicsSystem>();
        // Only these three systems are called in the timed loop, never the whole world's step, so
        // the other systems' work is left out.
        KV::DamageUISystem* texts = world.AddSystem<KV::DamageUISystem>();
        KV::EffectsSystem* effects = world.AddSystem<KV::EffectsSystem>();
        KV::ProjectileSystem* projectiles = world.AddSystem<KV::ProjectileSystem>();

        std::vector<KV::Entity> bodies;
        for (int i = 0; i < 100; ++i)
        {
            // Projectiles are 30 apart and fly in parallel: i = 3 goes from (0, 90, 0) to (1000,
            // 90, 0).
            const float y = static_cast<float>(i) * 30.0f;
            events.Publish(KV::EventManager::New<KV::EVENT::ShootProjectile>(
                std::uint8_t{2}, std::uint8_t{1}, KV::KMFLOAT3{0, y, 0}, KV::KMFLOAT3{1000, y, 0}, kLong, 200 + i, 5));
        }
        // The projectiles are counted right after their events are published; the check below
        // needs all 100 to exist by then.
        KV::EntityQuery query({KV::MakeComponentType<KV::COMPONENT::ProjectileStats>()});
        entities.RefreshQuery(query);
        bodies = query.GetEntities();
        for (int i = 0; i < 100; ++i)
        {
            // With all 100 projectiles found, effect i follows projectile i, so each projectile
            // carries exactly one.
            events.Publish(KV::EventManager::New<KV::EVENT::EffectsFollowEvent>(
                std::uint8_t{9}, std::uint8_t{4}, KV::KMFLOAT3{0, 0, 0}, kLong, KV::KMFLOAT3{0, 0, 0.01f},
                KV::KMFLOAT3{200, 200, 1}, KV::KMFLOAT3{0, 0, 0}, bodies[static_cast<std::size_t>(i) % bodies.size()]));
            // The first argument cycles through 0 to 18 with i, and each still effect sits at x =
            // i.
            events.Publish(KV::EventManager::New<KV::EVENT::EffectsEvent>(
                static_cast<std::uint8_t>(i % 19), std::uint8_t{4}, KV::KMFLOAT3{static_cast<float>(i), 0, 0}, kLong,
                KV::KMFLOAT3{100, 100, 1}, KV::KMFLOAT3{1, 2, 0}, KV::KMFLOAT3{0.1f, 0.1f, 0}, KV::KMFLOAT3{0, 0, 5}));
        }
        // Texts are made directly as entities with their components, with no event involved.
        for (int i = 0; i < 50; ++i)
            entities.CreateEntity(KV::COMPONENT::Transform({static_cast<float>(i), 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}),
                                  KV::COMPONENT::Font("Resources\\Fonts\\arial.ttf", "Miss", {1, 0, 0, 1}),
                                  KV::COMPONENT::DamageUIData(kLong, {0, 75, 0}));

        KV::EntityQuery all({KV::MakeComponentType<KV::COMPONENT::EffectsData>()});
        entities.RefreshQuery(all);
        // The 200 are the 100 following effects plus the 100 still ones; a skipped run does no
        // timed iterations.
        if (bodies.size() != 100 || all.GetEntities().size() != 200)
        {
            state.SkipWithError("the scene was not built whole");

        }
        // The order each iteration is effects, then projectiles, then texts.
        for (auto _ : state)
        {
            effects->Update();
            projectiles->Update();
            texts->Update();
        }
        // 350 items a step: 100 projectiles, 200 effects and 50 texts.
        state.SetItemsProcessed(state.iterations() * 350);
        // The world is cleared inside its scope, before its destruction and the resource shutdown.
        world.Clear();
    }
    KV::ResourceManager::Instance().Shutdown();
}

} // namespace

BENCHMARK(CombatStep)->Unit(benchmark::kMicrosecond);
