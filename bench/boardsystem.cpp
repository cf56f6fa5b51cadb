// One BoardSystem step (query refreshed, ten component arrays copied out, the
// queues applied, every unit's turn through the installed action tables, the
// arrays written back) with 10, 40 and 100 units on a 30 x 8 board, half of
// them on each side, each running the timer-only actions (Attack when an
// opponent is adjacent, Move To Target otherwise, Idle). A few damage events
// are queued every step.
// Run from the programs' folder under a display, e.g.
//   cd build/bin && xvfb-run -a -s '-screen 0 1280x720x24' ./bench_boardsystem
#include "tests/kv/board/UnitScenes.h"

#include "kv/app/GLContext.h"
#include "kv/app/Window.h"
#include "kv/app/World.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/InflictDamage.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/ResourceManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace KV;
using namespace KV::COMPONENT;

void BoardSystemStep(benchmark::State& state)
{
    Window window;
    GLContext context;
    context.SetHandle(window.GetHandle());
    if (!context.Create())
    {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    SetTimeScale(1.0);
    {
        World world(&context);
        EntityManager& store = *world.GetSystem<EntityManager>();
        EventManager& events = *world.GetSystem<EventManager>();
        unittest::RegisterUnitComponents(store);
        BoardSystem* system = world.AddSystem<BoardSystem>();
        unittest::AddBoardEntities(store);
        world.UpdateStep(); // builds the graph

        ActionList actions;
        actions.Actions[0] = ActionListEntry(ToByte(ActionType::Attack), 0, true, false, 0.0f);
        actions.Actions[1] = ActionListEntry(ToByte(ActionType::MoveToTarget), 13, true, false, 0.0f);
        actions.Actions[2] = ActionListEntry(ToByte(ActionType::Idle), 15, true, false, 0.0f);
        std::vector<Entity> units;
        const auto count = static_cast<std::int32_t>(state.range(0));
        for (std::int32_t i = 0; i < count; ++i)
        {
            // Players on the left half, enemies on the right, facing columns.
            const bool player = i % 2 == 0;
            const std::int32_t column = player ? 14 - (i / 16) : 15 + (i / 16);
            const std::int32_t row = (i / 2) % 8;
            units.push_back(unittest::AddUnit(store, system->GetBoard(), player ? 0 : 1, 0, column, row,
                                              {.health = 1.0e9f, .actions = actions}));
        }
        std::size_t next = 0;
        for (auto _ : state)
        {
            for (int hit = 0; hit < 4; ++hit)
                events.Publish(EventManager::New<EVENT::InflictDamage>(units[next++ % units.size()], 1));
            system->Update();
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
        world.Clear();
    }
    ResourceManager::Instance().Shutdown();
}

} // namespace

BENCHMARK(BoardSystemStep)->Arg(10)->Arg(40)->Arg(100)->Unit(benchmark::kMicrosecond);
