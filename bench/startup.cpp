// Start-up to the first main-menu frame, the way a player meets it: a fresh
// process (program loading, the GL driver, the window, the engine and game
// systems, the logo splash, the main-menu scene, the prefabs) up to the end of
// the first main-loop pass, with that frame finished by the driver.
// Each iteration forks and runs this program again in a child role that builds
// the real GameWorld; the child reports its phases back through a pipe.
// StartupBesideBareWindow starts the game and a bare SDL + OpenGL window (a
// window of the game's size with a context made as the game makes its own, one
// clear and one swap) alternately, each in a fresh process, and prints both
// mean times and their ratio: the floor and the game measured in one run, so
// that the machine's load weighs on both alike.
// Run from the programs' folder under a display, e.g.
//   cd build/bin && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' ./bench_startup
#include "game/GameWorld.h"

#include "kv/app/GLContext.h"
#include "kv/app/GameSettings.h"
#include "kv/app/Window.h"
#include "platform/Files.h"
#include "platform/GL.h"

#include "kv/core/GameClock.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kReportVariable = "TESSARIL_STARTUP_REPORT";
// Set in a child that plays the bare window instead of the game.
constexpr const char* kBareVariable = "TESSARIL_STARTUP_BARE";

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
// within reach. Its Init is the game's, timed: Start runs the engine systems
// before it and loads the prefabs after it.
class StartupGame : public GameWorld
{
public:
    bool Pass() { return RunPass(); }

    void Init() override
    {
        initBegin = Now();
        GameWorld::Init();
        initEnd = Now();
    }

    double initBegin = 0.0;
    double initEnd = 0.0;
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
    // As the program's entry does (the window keeps the mode config.ini asks for).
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
    // Start's three parts: the engine systems; the game's Init (its systems,
    // the logo's frame, the main-menu scene); the prefabs.
    const std::string line = std::to_string(firstFrame) + " " + std::to_string(constructed - begin) + " " +
                             std::to_string(started - constructed) + " " + std::to_string(firstFrame - started) +
                             " " + std::to_string(mainCpu) + " " + std::to_string(game->initBegin - constructed) +
                             " " + std::to_string(game->initEnd - game->initBegin) + " " +
                             std::to_string(started - game->initEnd) + "\n";
    if (write(reportFd, line.data(), line.size()) < 0)
        std::_Exit(2);
    std::_Exit(game->HasContext() ? 0 : 1);
}

// Child role of the floor: the window at the size config.ini gives the game,
// a context made as the game makes its own, one cleared frame swapped and
// finished. The same report line as the game's: its construction is the
// window and the context, its first pass the frame.
void RunBareChild(int reportFd)
{
    const double begin = Now();
    const KV::GameSettings settings = KV::LoadOrCreateGameSettings(platform::ExecutableFolder());
    KV::Window window;
    window.Resize(settings.windowWidth, settings.windowHeight);
    if (settings.fullscreen)
        window.SetFullscreen(true);
    KV::GLContext context;
    context.SetHandle(window.GetHandle());
    if (!context.Create())
        std::_Exit(1);
    platform::SetSwapInterval(1);
    window.SetTitle(GameWorld::kTitle);
    const double constructed = Now();
    context.SetViewport(0, 0, context.GetClientWidth(), context.GetClientHeight());
    context.Clear(0.0f, 0.0f, 0.0f);
    context.SwapBuffers();
    glFinish();
    const double firstFrame = Now();
    const std::string line = std::to_string(firstFrame) + " " + std::to_string(constructed - begin) + " 0 " +
                             std::to_string(firstFrame - constructed) + " " + std::to_string(ThreadCpu()) +
                             " 0 0 0\n";
    if (write(reportFd, line.data(), line.size()) < 0)
        std::_Exit(2);
    std::_Exit(0);
}

// One start-up in a fresh process (this program again, in a child role).
struct Launch
{
    bool ok = false;
    double wall = 0.0;      // fork to the first frame finished
    double construct = 0.0; // phases inside the process
    double start = 0.0;
    double firstPass = 0.0;
    double mainCpu = 0.0;   // the main thread's CPU
    double engineSystems = 0.0; // start's parts
    double gameInit = 0.0;
    double prefabs = 0.0;
    double cpu = 0.0;       // every thread's CPU, the driver's included
};

Launch LaunchChild(const char* filter, bool bare)
{
    Launch launch;
    int report[2];
    if (pipe(report) != 0)
        return launch;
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
        if (bare)
            setenv(kBareVariable, "1", 1);
        else
            unsetenv(kBareVariable);
        const std::string filterArgument = std::string("--benchmark_filter=") + filter;
        execl("/proc/self/exe", "bench_startup", filterArgument.c_str(), static_cast<char*>(nullptr));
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
    double end = 0.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf", &end, &launch.construct, &launch.start,
                    &launch.firstPass, &launch.mainCpu, &launch.engineSystems, &launch.gameInit,
                    &launch.prefabs) != 8)
        return launch;
    launch.ok = true;
    launch.wall = end - begin;
    launch.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return launch;
}

// A child started by either benchmark plays its role and never returns.
bool RunChildRole()
{
    const char* fd = std::getenv(kReportVariable);
    if (!fd)
        return false;
    const char* bare = std::getenv(kBareVariable);
    if (bare && std::strcmp(bare, "1") == 0)
        RunBareChild(std::atoi(fd));
    else
        RunChild(std::atoi(fd));
    return true;
}

void StartupToFirstMainMenuFrame(benchmark::State& state)
{
    if (RunChildRole())
        return;
    double construct = 0.0, start = 0.0, firstPass = 0.0, cpu = 0.0, mainCpu = 0.0;
    double engineSystems = 0.0, gameInit = 0.0, prefabs = 0.0;
    for (auto _ : state)
    {
        const Launch launch = LaunchChild("StartupToFirstMainMenuFrame", false);
        if (!launch.ok)
        {
            state.SkipWithError("the start-up failed; run from the programs' folder under a display");
            return;
        }
        state.SetIterationTime(launch.wall);
        construct += launch.construct;
        start += launch.start;
        firstPass += launch.firstPass;
        engineSystems += launch.engineSystems;
        gameInit += launch.gameInit;
        prefabs += launch.prefabs;
        mainCpu += launch.mainCpu;
        cpu += launch.cpu;
    }
    // Where the time goes inside the process (the rest is process creation,
    // program loading and the driver's libraries).
    state.counters["construct_ms"] = benchmark::Counter(construct * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["start_ms"] = benchmark::Counter(start * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["engine_systems_ms"] = benchmark::Counter(engineSystems * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["game_init_ms"] = benchmark::Counter(gameInit * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["prefabs_ms"] = benchmark::Counter(prefabs * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["first_pass_ms"] = benchmark::Counter(firstPass * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["main_thread_cpu_ms"] = benchmark::Counter(mainCpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["child_cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

} // namespace

// The game and the bare window, one after the other, the order swapped each
// iteration; the iteration's time is the game's. Counters: each one's mean wall
// time and CPU, and the ratios game / bare window.
void StartupBesideBareWindow(benchmark::State& state)
{
    if (RunChildRole())
        return;
    double gameWall = 0.0, bareWall = 0.0, gameCpu = 0.0, bareCpu = 0.0, gameMain = 0.0, bareMain = 0.0;
    std::int64_t pass = 0;
    for (auto _ : state)
    {
        Launch game, bare;
        if (pass++ % 2 == 0)
        {
            game = LaunchChild("StartupBesideBareWindow", false);
            bare = LaunchChild("StartupBesideBareWindow", true);
        }
        else
        {
            bare = LaunchChild("StartupBesideBareWindow", true);
            game = LaunchChild("StartupBesideBareWindow", false);
        }
        if (!game.ok || !bare.ok)
        {
            state.SkipWithError("a start-up failed; run from the programs' folder under a display");
            return;
        }
        state.SetIterationTime(game.wall);
        gameWall += game.wall;
        bareWall += bare.wall;
        gameCpu += game.cpu;
        bareCpu += bare.cpu;
        gameMain += game.mainCpu;
        bareMain += bare.mainCpu;
    }
    const auto perRun = benchmark::Counter::kAvgIterations;
    state.counters["game_ms"] = benchmark::Counter(gameWall * 1e3, perRun);
    state.counters["bare_ms"] = benchmark::Counter(bareWall * 1e3, perRun);
    state.counters["ratio"] = bareWall > 0.0 ? gameWall / bareWall : 0.0;
    state.counters["game_main_cpu_ms"] = benchmark::Counter(gameMain * 1e3, perRun);
    state.counters["bare_main_cpu_ms"] = benchmark::Counter(bareMain * 1e3, perRun);
    state.counters["main_cpu_ratio"] = bareMain > 0.0 ? gameMain / bareMain : 0.0;
    state.counters["game_cpu_ms"] = benchmark::Counter(gameCpu * 1e3, perRun);
    state.counters["bare_cpu_ms"] = benchmark::Counter(bareCpu * 1e3, perRun);
}

BENCHMARK(StartupToFirstMainMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(StartupBesideBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
