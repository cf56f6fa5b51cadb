// One full game step (every engine and game system, in the game's order) at
// the busiest moment of Level2: the boss revealed and fighting beside its
// cavalry, its volley's bolts, their effects and floating texts. The level is reached
// as a player reaches it: entered through the scene manager, the walk-in
// dismissed with a click, the enemies of the waves killed through the engine's
// own damage event until the reveal runs and the boss fight starts. Then 600
// steps (10 s of game time) are timed from 10 s into the fight, which holds the
// boss's volley (the busiest steps of the level) and the deaths that follow.
// Level2's boss calls in no units (the healer of Level1 does); its cavalry
// fights beside it.
// Run from the programs' folder under a display, e.g.
//   cd build/bin && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' ./bench_bossfight
#include "QuietLevel.h"

#include "game/level/BossTag.h"
#include "game/level/BossUITag.h"

#include "kv/board/AIData.h"
#include "kv/board/CharacterData.h"
#include "kv/board/InflictDamage.h"
#include "kv/board/UnitTypes.h"
#include "kv/combat/EffectsData.h"
#include "kv/combat/ProjectilePathData.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/transform/Transform.h"

#include <benchmark/benchmark.h>

#include <set>

namespace {

using namespace KV;
using namespace KV::COMPONENT;

template <class... Ts>
std::vector<Entity> All(EntityManager& entities)
{
    EntityQuery query{With<Ts>()...};
    entities.RefreshQuery(query);
    return query.GetEntities();
}

struct Census {
    std::size_t entities = 0;
    std::size_t enemiesAlive = 0;
    std::size_t playersAlive = 0;
    std::size_t effects = 0;
    std::size_t projectiles = 0;
    bool bossAlive = false;
};

Census Count(EntityManager& entities)
{
    Census census;
    census.entities = All<Transform>(entities).size();
    for (const Entity unit : All<CharacterData, AIData>(entities)) {
        if (entities.GetComponent<AIData>(unit).IsDead)
            continue;
        const bool enemy = entities.GetComponent<CharacterData>(unit).FractionType == ToByte(FractionType::Enemy);
        (enemy ? census.enemiesAlive : census.playersAlive) += 1;
        census.bossAlive |= enemy && entities.HasComponent<BossTag>(unit);
    }
    census.effects = All<EffectsData>(entities).size();
    census.projectiles = All<ProjectilePathData>(entities).size();
    return census;
}

// Kills every living enemy of the waves (not the boss); returns how many.
int KillWaveEnemies(EntityManager& entities, EventManager& events, std::set<std::uint32_t>& killed)
{
    int count = 0;
    for (const Entity unit : All<CharacterData, AIData>(entities)) {
        if (entities.GetComponent<CharacterData>(unit).FractionType != ToByte(FractionType::Enemy) ||
            entities.HasComponent<BossTag>(unit) || entities.GetComponent<AIData>(unit).IsDead)
            continue;
        events.Publish(EventManager::New<KV::EVENT::InflictDamage>(unit, 100000));
        if (killed.insert(unit.index * 65536u + unit.generation).second)
            ++count;
    }
    return count;
}

void Level2BossFightStep(benchmark::State& state)
{
    benchlevel::QuietLevel level(state, leveltest::kLevel2);
    if (!level.Ready())
        return;
    leveltest::LevelGame& game = level.Game();
    {
        EntityManager& entities = *game.GetWorld().GetSystem<EntityManager>();
        EventManager& events = *game.GetWorld().GetSystem<EventManager>();

        // The walk-in waits for a press.
        level.StartBattle();

        // The reveal follows the eighth kill; the fight starts when it ends.
        std::set<std::uint32_t> killed;
        int guard = 0;
        constexpr int kRevealKills = 8;
        const int limit = 240 * 60;
        while (All<BossUITag>(entities).empty() && ++guard < limit) {
            if (guard % 30 == 0 && killed.size() < kRevealKills)
                KillWaveEnemies(entities, events, killed);
            game.Step(1);
        }
        if (All<BossUITag>(entities).empty()) {
            state.SkipWithError("the boss fight did not start");
            return;
        }
        // The boss's volley comes about 10 s into the fight; the 10 s timed
        // from there hold it, the units' deaths and the last of the fight.
        game.Step(600);
        const Census atStart = Count(entities);
        level.Forget();

        Census busiest = atStart;
        std::int64_t step = 0;
        for (auto _ : state) {
            game.GetWorld().UpdateStep();
            level.Forget();
            if (++step % 30 == 0) {
                state.PauseTiming();
                const Census now = Count(entities);
                if (now.effects + now.projectiles > busiest.effects + busiest.projectiles)
                    busiest = now;
                state.ResumeTiming();
            }
        }
        const Census atEnd = Count(entities);
        state.counters["steps_to_fight"] = guard;
        state.counters["entities"] = static_cast<double>(atStart.entities);
        state.counters["enemies"] = static_cast<double>(atStart.enemiesAlive);
        state.counters["players"] = static_cast<double>(atStart.playersAlive);
        state.counters["most_effects"] = static_cast<double>(busiest.effects);
        state.counters["most_bolts"] = static_cast<double>(busiest.projectiles);
        state.counters["most_entities"] = static_cast<double>(busiest.entities);
        state.counters["boss"] = atStart.bossAlive;
        state.counters["enemies_end"] = static_cast<double>(atEnd.enemiesAlive);
        state.counters["boss_end"] = atEnd.bossAlive;
    }
}
BENCHMARK(Level2BossFightStep)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
