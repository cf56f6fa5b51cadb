// One BoardSystem update of a running fight through the unit behaviour's own
// action tables: 40 and 100 units on a 30 x 8 board, half a side each, mixed
// classes (player warriors and rangers; enemy warriors, crossbow men, cavalry
// and healers that do not summon), every unit with the list its class fights
// with. Nobody dies (huge health), so the fight keeps its size: units walk,
// take targets, roll, hit, shoot and heal for as long as the benchmark runs.
// The rest of the world (transforms, physics moving the walkers, sprite
// sheets, projectiles, effects, texts) runs between the timed updates, untimed.
// Run from the programs' folder under a display, e.g.
//   cd build/bin && xvfb-run -a -s '-screen 0 1280x720x24' ./bench_fight
#include "tests/kv/board/UnitScenes.h"

#include "kv/app/GLContext.h"
#include "kv/app/Window.h"
#include "kv/app/World.h"
#include "kv/board/ActionPresets.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/InflictDamage.h"
#include "kv/board/PathfindingSystem.h"
#include "kv/combat/DamageUISystem.h"
#include "kv/combat/EffectsSystem.h"
#include "kv/combat/ProjectileSystem.h"
#include "kv/combat/UnitActionTables.h"
#include "kv/core/GameClock.h"
#include "kv/core/Random.h"
#include "kv/ecs/EventManager.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/ResourceManager.h"
#include "kv/sprite/SpriteSheetSystem.h"
#include "kv/text/FontSystem.h"
#include "kv/transform/TransformSystem.h"

#include <benchmark/benchmark.h>

namespace {

using namespace KV;
using namespace KV::COMPONENT;

struct HitCount {
    std::int64_t hits = 0;
    void OnDamage(EVENT::InflictDamage*) { ++hits; }
};

ActionList HealerList()
{
    ActionList list;
    list.Actions[0] = ActionListEntry(ToByte(ActionType::Heal), 2, true, false, 0.0f);
    list.Actions[1] = ActionListEntry(ToByte(ActionType::MoveToTarget), 2, true, false, 0.0f);
    list.Actions[2] = ActionListEntry(ToByte(ActionType::Idle), 15, true, false, 0.0f);
    return list;
}

void FightBoardUpdate(benchmark::State& state)
{
    Window window;
    GLContext context;
    context.SetHandle(window.GetHandle());
    if (!context.Create())
    {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    ResourceManager::Instance().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    SetTimeScale(1.0);
    SRand(1);
    {
        World world(&context);
        EntityManager& store = *world.GetSystem<EntityManager>();
        unittest::RegisterUnitComponents(store);
        world.AddSystem<TransformSystem>();
        world.AddSystem<RenderSystem>();
        world.AddSystem<FontSystem>();
        world.AddSystem<SpriteSheetSystem>();
        world.AddSystem<PhysicsSystem>();
        world.AddSystem<PathfindingSystem>();
        BoardSystem* board = world.AddSystem<BoardSystem>();
        board->SetActionTables(UnitActionTables());
        world.AddSystem<DamageUISystem>();
        world.AddSystem<EffectsSystem>();
        world.AddSystem<ProjectileSystem>();
        unittest::AddBoardEntities(store);
        world.UpdateStep(); // builds the graph

        const auto count = static_cast<std::int32_t>(state.range(0));
        for (std::int32_t i = 0; i < count; ++i)
        {
            // Players fill columns from the left edge, enemies from the right.
            const bool player = i % 2 == 0;
            const std::int32_t rank = i / 2;
            const std::int32_t column = player ? rank / 8 : 29 - rank / 8;
            const std::int32_t row = rank % 8;
            std::uint8_t classType = 0;
            ActionList actions = EnemyWarriorPreset();
            std::int32_t range = 1;
            float magAtt = 0.0f;
            switch (player ? rank % 2 : rank % 4)
            {
            case 1:
                classType = player ? ToByte(ClassType::CrossbowMan) : ToByte(ClassType::Cavalry);
                actions = player ? EnemyCrossbowManPreset() : EnemyCavalryPreset();
                range = player ? 4 : 1;
                break;
            case 2:
                classType = ToByte(ClassType::CrossbowMan);
                actions = EnemyCrossbowManPreset();
                range = 4;
                break;
            case 3:
                classType = ToByte(ClassType::Healer);
                actions = HealerList();
                range = 3;
                magAtt = 12.0f;
                break;
            default:
                break;
            }
            const Entity unit = unittest::AddUnit(store, board->GetBoard(), player ? 0 : 1, classType, column, row,
                                                  {.health = 1.0e9f, .actions = actions});
            Stats stats = store.GetComponent<Stats>(unit);
            stats.Range = stats.BaseRange = range;
            stats.MagAtt = stats.BaseMagAtt = magAtt;
            store.SetComponent(unit, stats);
        }
        // Twenty seconds in: the sides have met and the fight is in full swing.
        for (int step = 0; step < 1200; ++step)
            world.UpdateStep();
        HitCount tally;
        world.GetSystem<EventManager>()->Subscribe(&tally, &HitCount::OnDamage);

        for (auto _ : state)
        {
            state.PauseTiming();
            board->Disable();
            world.UpdateStep();
            board->Enable();
            state.ResumeTiming();
            board->Update();
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
        // How much fighting the timed updates saw: hits dealt per update.
        state.counters["hits/update"] = static_cast<double>(tally.hits) / static_cast<double>(state.iterations());
        world.Clear();
    }
    ResourceManager::Instance().Shutdown();
}

} // namespace

BENCHMARK(FightBoardUpdate)->Arg(40)->Arg(100)->Unit(benchmark::kMicrosecond);
