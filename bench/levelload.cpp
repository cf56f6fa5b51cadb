// Loading a level through the scene manager of the real GameWorld (every
// engine and game system registered, the prefabs loaded). The scene is
// Level2.scene once it exists, the largest scene there is until then. "cold"
// empties the texture cache first (the first visit of a level); "warm"
// reloads with every texture already on the card (a retry).
//  - LevelLoad: the scene alone: the world emptied, the scene read, its
//    entities made and their textures and shaders resolved.
//  - LevelEntry: the level as a player gets it from the overworld: the scene,
//    the level's announcement (which loads every picture its units can switch
//    to), then the fade from black, stepped and drawn frame by frame until it
//    is over. The fade lasts two seconds of game time whatever this costs;
//    what is timed is the work, the steps run back to back.
//  - PlayFromMainMenu: the main menu's Play as a player gets it: the loading
//    picture drawn, every picture of the texture folder loaded behind it, then
//    the overworld.
// Run from the programs' folder under a display, e.g.
//   cd build/bin && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' ./bench_levelload
#include "game/GameWorld.h"
#include "game/events/ChangeScene.h"
#include "game/events/GameScene.h"
#include "game/level/BlackScreenFadeSystem.h"
#include "game/level/HUDSystem.h"
#include "game/level/SceneManager.h"
#include "game/menus/BackToMenuSystem.h"
#include "game/menus/PauseHTPMenuSystem.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/app/World.h"
#include "kv/audio/AudioEvents.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/SceneEvents.h"
#include "kv/gui/ButtonEvents.h"

#include "kv/ecs/EntityManager.h"
#include "kv/render/ResourceManager.h"

#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

class BenchGame : public GameWorld
{
public:
    BenchGame()
    {
        GetWindow().SetFullscreen(true);
        Start();
        // As the game's own loop draws.
        GetWorld().SetSkipUnchangedFrames(true);
    }
};

// The systems print a line per fade step and per scene: a sink keeps the
// terminal out of what is timed.
class Quiet
{
public:
    Quiet() : out(std::cout.rdbuf(sink.rdbuf())) {}
    ~Quiet() { std::cout.rdbuf(out); }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
    void Forget() { sink.str(""); }

private:
    std::ostringstream sink;
    std::streambuf* out;
};

void DropTextures(benchmark::State& state)
{
    state.PauseTiming();
    // The world is emptied by the load that follows before anything draws, so
    // a handle left pointing at a dropped texture is never followed.
    KV::ResourceManager::Instance().GetTextureCache().Clear();
    state.ResumeTiming();
}

BenchGame* Game()
{
    static std::unique_ptr<BenchGame> game = std::make_unique<BenchGame>();
    return game->HasContext() ? game.get() : nullptr;
}

// The scene path as the game spells it.
std::string PickScene()
{
    const std::filesystem::path folder =
        std::filesystem::path(platform::ExecutableFolder()) / "Resources" / "Scenes";
    std::error_code error;
    if (std::filesystem::exists(folder / "Level2.scene", error))
        return "Resources\\Scenes\\Level2.scene";
    std::string largest;
    std::uintmax_t largestSize = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        if (entry.path().extension() != ".scene")
            continue;
        const std::uintmax_t size = entry.file_size(error);
        if (!error && size > largestSize)
        {
            largestSize = size;
            largest = "Resources\\Scenes\\" + entry.path().filename().string();
        }
    }
    return largest;
}

void LevelLoad(benchmark::State& state, bool cold)
{
    BenchGame* game = Game();
    const std::string scene = PickScene();
    if (!game || scene.empty())
    {
        state.SkipWithError("no GL context or no scene; run from the programs' folder under a display");
        return;
    }
    KV::World& world = game->GetWorld();
    SceneManager* scenes = world.GetSystem<SceneManager>();
    KV::EntityManager* entities = world.GetSystem<KV::EntityManager>();
    std::size_t loaded = 0;
    for (auto _ : state)
    {
        if (cold)
            DropTextures(state);
        scenes->LoadWithoutLoadingScreen(scene);
        loaded = entities->GetAllEntities().size();
    }
    state.SetLabel(scene.substr(scene.rfind('\\') + 1));
    state.counters["entities"] = static_cast<double>(loaded);
}

// Steps and draws until the fade from black is over; the frames it took.
int RunFade(KV::World& world, BlackScreenFadeSystem& fades)
{
    int frames = 0;
    constexpr int kGuard = 10 * 60;
    while (!fades.GetFromBlackPanels().empty() && frames < kGuard)
    {
        world.UpdateStep();
        world.Draw();
        ++frames;
    }
    return frames;
}

// What the overworld does when a level is chosen.
void EnterLevelAsThePlayerDoes(KV::World& world, const std::string& scene)
{
    world.AddSystem<PauseMenuSystem>();
    world.AddSystem<BackToMenuSystem>();
    world.AddSystem<PauseHTPMenuSystem>();
    if (HUDSystem* hud = world.GetSystem<HUDSystem>())
        hud->Reset();
    KV::EventManager& events = *world.GetSystem<KV::EventManager>();
    events.Publish(KV::EventManager::New<KV::EVENT::SFXPlayEvent>("MissionStart", KV::InvalidEntity));
    events.Publish(KV::EventManager::New<KV::EVENT::SongPlayEvent>("NormalBattleBGM"));
    events.Publish(KV::EventManager::New<::EVENT::ChangeScene>(scene, true, false));
    events.Publish(KV::EventManager::New<::EVENT::GameScene>(scene));
    world.GetOrAddSystem<BlackScreenFadeSystem>()->FadeFromBlack();
}

void LevelEntry(benchmark::State& state, bool cold)
{
    BenchGame* game = Game();
    const std::string scene = PickScene();
    if (!game || scene.empty())
    {
        state.SkipWithError("no GL context or no scene; run from the programs' folder under a display");
        return;
    }
    Quiet quiet;
    KV::World& world = game->GetWorld();
    BlackScreenFadeSystem& fades = *world.GetOrAddSystem<BlackScreenFadeSystem>();
    int frames = 0;
    KV::EventManager& events = *world.GetSystem<KV::EventManager>();
    for (auto _ : state)
    {
        // From the overworld, as a player comes (a scene already shown is never reloaded).
        state.PauseTiming();
        events.Publish(KV::EventManager::New<::EVENT::ChangeScene>(SceneManager::OverWorldScene, false, false));
        world.UpdateStep();
        world.Draw();
        state.ResumeTiming();
        if (cold)
            DropTextures(state);
        EnterLevelAsThePlayerDoes(world, scene);
        frames = RunFade(world, fades);
        quiet.Forget();
    }
    state.SetLabel(scene.substr(scene.rfind('\\') + 1));
    state.counters["fade_frames"] = frames;
    state.counters["textures"] = static_cast<double>(KV::ResourceManager::Instance().GetTextureCache().Size());
}

void PlayFromMainMenu(benchmark::State& state)
{
    BenchGame* game = Game();
    if (!game)
    {
        state.SkipWithError("no GL context; run from the programs' folder under a display");
        return;
    }
    Quiet quiet;
    KV::World& world = game->GetWorld();
    SceneManager* scenes = world.GetSystem<SceneManager>();
    KV::EventManager& events = *world.GetSystem<KV::EventManager>();
    for (auto _ : state)
    {
        state.PauseTiming();
        events.Publish(KV::EventManager::New<::EVENT::ChangeScene>(SceneManager::MainMenuScene, false, false));
        world.UpdateStep();
        world.Draw();
        KV::ResourceManager::Instance().GetTextureCache().Clear();
        state.ResumeTiming();
        // The button's click, as the GUI publishes it.
        events.Publish(KV::EventManager::New<KV::EVENT::OnButtonClickEvent>("MMOverWorld", &world));
        world.UpdateStep();
        world.Draw();
        quiet.Forget();
    }
    state.SetLabel(scenes ? scenes->GetCurrentScene() : std::string());
}

} // namespace

BENCHMARK_CAPTURE(LevelLoad, cold, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelLoad, warm, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelEntry, cold, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelEntry, warm, false)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayFromMainMenu)->Unit(benchmark::kMillisecond);
