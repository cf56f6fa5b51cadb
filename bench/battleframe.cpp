// One drawn frame of a battle as the program makes it: a fixed step of every
// engine and game system, then the frame drawn through every camera (the
// battlefield, the board, the units, the cards and the HUD) and swapped, and
// finished by the driver, so that the software renderer's own threads have
// drawn it before the next frame begins. The level is entered through the
// scene manager with a fixed seed, the chapter card dismissed with a click as
// a player does, and 10 s of battle stepped before the frames are timed, so
// that both sides are on the board and fighting.
// Counters, per frame: the wall time ("_wall_us": mean, 99th percentile,
// worst), the main thread's CPU ("_main_cpu_us") and the CPU of every thread
// of the process, the driver's included ("_cpu_us"); "fps" is the frames a
// second the mean wall time allows and "over_16ms" the share of frames that
// missed a 60 Hz refresh.
// Run from the programs' folder under a display, e.g.
//   cd build/bin && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' ./bench_battleframe
#include "QuietLevel.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

double Microseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The value below which 99 % of the frames fall (nearest rank).
double Percentile99(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double Mean(const std::vector<double>& values)
{
    double sum = 0.0;
    for (const double value : values)
        sum += value;
    return sum / static_cast<double>(values.size());
}

void BattleFrame(benchmark::State& state, const char* scene)
{
    benchlevel::QuietLevel level(state, scene);
    if (!level.Ready())
        return;
    leveltest::LevelGame& game = level.Game();
    KV::World& world = game.GetWorld();
    level.StartBattle();
    game.Step(600);
    // Two frames first: the textures the battle shows are on the card.
    for (int i = 0; i < 2; ++i) {
        world.Draw();
        glFinish();
    }
    level.Forget();

    std::vector<double> wall, mainCpu, cpu;
    const auto frames = static_cast<std::size_t>(state.max_iterations);
    wall.reserve(frames);
    mainCpu.reserve(frames);
    cpu.reserve(frames);
    for (auto _ : state) {
        const double wallBefore = Microseconds(CLOCK_MONOTONIC);
        const double mainBefore = Microseconds(CLOCK_THREAD_CPUTIME_ID);
        const double cpuBefore = Microseconds(CLOCK_PROCESS_CPUTIME_ID);
        world.UpdateStep();
        world.Draw();
        glFinish();
        cpu.push_back(Microseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore);
        mainCpu.push_back(Microseconds(CLOCK_THREAD_CPUTIME_ID) - mainBefore);
        wall.push_back(Microseconds(CLOCK_MONOTONIC) - wallBefore);
        level.Forget();
    }
    if (wall.empty())
        return;
    const double meanWall = Mean(wall);
    state.counters["mean_wall_us"] = meanWall;
    state.counters["p99_wall_us"] = Percentile99(wall);
    state.counters["worst_wall_us"] = *std::max_element(wall.begin(), wall.end());
    state.counters["mean_main_cpu_us"] = Mean(mainCpu);
    state.counters["p99_main_cpu_us"] = Percentile99(mainCpu);
    state.counters["mean_cpu_us"] = Mean(cpu);
    state.counters["p99_cpu_us"] = Percentile99(cpu);
    state.counters["fps"] = 1e6 / meanWall;
    const auto late = std::count_if(wall.begin(), wall.end(), [](double value) { return value > 1e6 / 60.0; });
    state.counters["over_16ms"] = static_cast<double>(late) / static_cast<double>(wall.size());
}

void Level1BattleFrame(benchmark::State& state)
{
    BattleFrame(state, leveltest::kLevel1);
}

void Level2BattleFrame(benchmark::State& state)
{
    BattleFrame(state, leveltest::kLevel2);
}

BENCHMARK(Level1BattleFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(Level2BattleFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
