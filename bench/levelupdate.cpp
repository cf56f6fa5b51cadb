// One world update step of Level1 in the game's whole world (every engine and
// game system) at its busiest: wave 2 on the board, the player's warrior and
// ranger fighting two warriors and two crossbow men, each with its panel,
// bolts in flight and floating texts. 600 steps (10 s of game time) from the
// moment wave 2 is out; the fight goes on while it is measured.
// Run from the programs' folder under a display, e.g.
//   cd build/bin && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' ./bench_levelupdate
#include "QuietLevel.h"

#include "game/level/SpawnerSystem.h"
#include "game/level/WaveSystem.h"

#include "kv/board/CharacterData.h"
#include "kv/board/Stats.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityQuery.h"

#include <benchmark/benchmark.h>


namespace {

using namespace KV;
using namespace KV::COMPONENT;

std::size_t CountEntities(EntityManager& entities)
{
    EntityQuery query{With<Transform>()};
    entities.RefreshQuery(query);
    return query.GetEntities().size();
}

void Level1Step(benchmark::State& state)
{
    benchlevel::QuietLevel level(state, leveltest::kLevel1);
    if (!level.Ready())
        return;
    leveltest::LevelGame& game = level.Game();
    {
        level.StartBattle();
        SpawnerSystem* spawners = game.GetWorld().GetSystem<SpawnerSystem>();
        EntityManager& entities = *game.GetWorld().GetSystem<EntityManager>();
        // Wave 2 launched and its four units out (its delays end at 5 s).
        int guard = 0;
        while (spawners->GetWaveNumber() < 2 && ++guard < 120 * 60)
            game.Step(1);
        game.Step(330);
        const std::size_t entitiesAtStart = CountEntities(entities);

        for (auto _ : state) {
            game.GetWorld().UpdateStep();
            level.Forget();
        }
        state.counters["wave"] = spawners->GetWaveNumber();
        state.counters["entities"] = static_cast<double>(entitiesAtStart);
    }
}
BENCHMARK(Level1Step)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
