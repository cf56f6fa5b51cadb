// Start-up to the first main-menu frame, the way a player meets it: a fresh
// process (program loading, the GL driver, the window, the engine and game
// systems, the logo splash, the main-menu scene, the prefabs) up to the end of
// the first main-loop pass, with that frame finished by the driver.
// Each iteration forks and runs this program again in a child role that builds
// the real GameWorld; the child reports its phases back through a pipe.
// Run from the programs' folder under a display, e.g.
//   cd build/bin && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' ./bench_startup
#include "game/GameWorld.h"

#include "kv/core/GameClock.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kReportVariable = "TESSARIL_STARTUP_REPORT";

double ThreadCpu()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The program's own object, with the one main-loop pass the start-up ends on
// within reach.
class StartupGame : public GameWorld
{
public:
    bool Pass() { return RunPass(); }
};

// Child role: the real start-up path, timed by phase, then leave at once (the
// teardown is no part of start-up).
void RunChild(int reportFd)
{
    const double begin = Now();
    // The process is new, but the benchmark library ran first: the clock counts
    // from here, as it counts from program start in the game.
    KV::ResetFrameTimer();
    // As the program's entry does.
    GameWorld::PrefetchStartUpPictures();
    auto* game = new StartupGame;
    // As the program's entry does.
    game->GetWindow().SetFullscreen(true);
    game->GetWindow().SetTitle(GameWorld::kTitle);
    const double constructed = Now();
    game->Start();
    const double started = Now();
    game->Pass();
    glFinish();
    const double firstFrame = Now();
    // The main thread's CPU since the process began: the critical path, which
    // a loaded machine stretches in wall time but not in CPU time.
    const double mainCpu = ThreadCpu();
    const std::string line = std::to_string(firstFrame) + " " + std::to_string(constructed - begin) + " " +
                             std::to_string(started - constructed) + " " + std::to_string(firstFrame - started) +
                             " " + std::to_string(mainCpu) + "\n";
    if (write(reportFd, line.data(), line.size()) < 0)
        std::_Exit(2);
    std::_Exit(game->HasContext() ? 0 : 1);
}

void StartupToFirstMainMenuFrame(benchmark::State& state)
{
    if (const char* fd = std::getenv(kReportVariable))
    {
        RunChild(std::atoi(fd));
        return;
    }
    double construct = 0.0, start = 0.0, firstPass = 0.0, cpu = 0.0, mainCpu = 0.0;
    for (auto _ : state)
    {
        int report[2];
        if (pipe(report) != 0)
        {
            state.SkipWithError("no pipe");
            return;
        }
        const double begin = Now();
        const pid_t child = fork();
        if (child == 0)
        {
            close(report[0]);
            // The child's benchmark header and the game's own lines would
            // interleave with the parent's table.
            if (FILE* quiet = std::freopen("/dev/null", "w", stdout); !quiet)
                std::_Exit(4);
            setenv(kReportVariable, std::to_string(report[1]).c_str(), 1);
            execl("/proc/self/exe", "bench_startup", "--benchmark_filter=StartupToFirstMainMenuFrame",
                  static_cast<char*>(nullptr));
            std::_Exit(3);
        }
        close(report[1]);
        std::array<char, 256> buffer{};
        std::string text;
        ssize_t got = 0;
        while ((got = read(report[0], buffer.data(), buffer.size())) > 0)
            text.append(buffer.data(), static_cast<std::size_t>(got));
        close(report[0]);
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        double end = 0.0, c = 0.0, s = 0.0, p = 0.0, m = 0.0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf", &end, &c, &s, &p, &m) != 5)
        {
            state.SkipWithError("the start-up failed; run from the programs' folder under a display");
            return;
        }
        state.SetIterationTime(end - begin);
        construct += c;
        start += s;
        firstPass += p;
        mainCpu += m;
        // CPU of every thread of the child (the driver's included): the figure
        // a busy machine disturbs least.
        cpu += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    // Where the time goes inside the process (the rest is process creation,
    // program loading and the driver's libraries).
    state.counters["construct_ms"] = benchmark::Counter(construct * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["start_ms"] = benchmark::Counter(start * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["first_pass_ms"] = benchmark::Counter(firstPass * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["main_thread_cpu_ms"] = benchmark::Counter(mainCpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["child_cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(StartupToFirstMainMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
