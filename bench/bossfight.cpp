// One full game step (every engine and game system, in the game's order) at
// the busiest moment of a level: its boss revealed and fighting. In Level2 the
// boss fights beside its cavalry, with its volley's bolts, their effects and
// floating texts; in Level1 the healer calls in units. The level is reached as
// a player reaches it: entered through the scene manager, the walk-in
// dismissed with a click, the enemies of the waves killed through the engine's
// own damage event until the reveal runs and the boss fight starts. Then 600
// steps (10 s of game time) are timed from 10 s into the fight, which holds
// Level2's boss volley (the busiest steps of that level) and the deaths that
// follow.
// A dropped frame is one slow step, which a mean hides: each step's CPU time
// (of this thread) and wall time are kept, and the counters give their 99th
// percentile and worst ("_cpu_us", "_wall_us", in microseconds) and the step
// of the worst, counted from the first timed one.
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

#include <algorithm>
#include <cmath>
#include <ctime>
#include <set>
#include <vector>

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

double ThreadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double WallMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The value below which 99 % of the steps fall (nearest rank).
double Percentile99(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void ReportSteps(benchmark::State& state, const std::vector<double>& cpu, const std::vector<double>& wall)
{
    if (cpu.empty())
        return;
    double sum = 0.0;
    for (const double value : cpu)
        sum += value;
    const auto worst = std::max_element(cpu.begin(), cpu.end());
    state.counters["mean_cpu_us"] = sum / static_cast<double>(cpu.size());
    state.counters["p99_cpu_us"] = Percentile99(cpu);
    state.counters["worst_cpu_us"] = *worst;
    state.counters["worst_cpu_step"] = static_cast<double>(worst - cpu.begin());
    state.counters["p99_wall_us"] = Percentile99(wall);
    state.counters["worst_wall_us"] = *std::max_element(wall.begin(), wall.end());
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

void BossFightStep(benchmark::State& state, const char* scene, std::size_t revealKills)
{
    benchlevel::QuietLevel level(state, scene);
    if (!level.Ready())
        return;
    leveltest::LevelGame& game = level.Game();
    {
        EntityManager& entities = *game.GetWorld().GetSystem<EntityManager>();
        EventManager& events = *game.GetWorld().GetSystem<EventManager>();

        // The walk-in waits for a press.
        level.StartBattle();

        // The reveal follows the level's last wave kill; the fight starts when it ends.
        std::set<std::uint32_t> killed;
        int guard = 0;
        const int limit = 240 * 60;
        while (All<BossUITag>(entities).empty() && ++guard < limit) {
            if (guard % 30 == 0 && killed.size() < revealKills)
                KillWaveEnemies(entities, events, killed);
            game.Step(1);
        }
        if (All<BossUITag>(entities).empty()) {
            state.SkipWithError("the boss fight did not start");
            return;
        }
        // Level2's volley comes about 10 s into the fight; the 10 s timed
        // from there hold it, the units' deaths and the last of the fight.
        game.Step(600);
        const Census atStart = Count(entities);
        level.Forget();

        Census busiest = atStart;
        std::int64_t step = 0;
        std::vector<double> cpu;
        std::vector<double> wall;
        cpu.reserve(static_cast<std::size_t>(state.max_iterations));
        wall.reserve(static_cast<std::size_t>(state.max_iterations));
        for (auto _ : state) {
            const double cpuBefore = ThreadCpuMicroseconds();
            const double wallBefore = WallMicroseconds();
            game.GetWorld().UpdateStep();
            wall.push_back(WallMicroseconds() - wallBefore);
            cpu.push_back(ThreadCpuMicroseconds() - cpuBefore);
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
        ReportSteps(state, cpu, wall);
    }
}

// Level1's healer reveals itself after the seventh kill, Level2's impaler after the eighth.
void Level1BossFightStep(benchmark::State& state)
{
    BossFightStep(state, leveltest::kLevel1, 7);
}

void Level2BossFightStep(benchmark::State& state)
{
    BossFightStep(state, leveltest::kLevel2, 8);
}

BENCHMARK(Level1BossFightStep)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(Level2BossFightStep)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
