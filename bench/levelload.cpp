// A level load through the scene manager of the real GameWorld (every engine
// and game system registered, the prefabs loaded): the world emptied, the
// scene read, its entities made and their textures and shaders resolved.
// The scene is Level2.scene once it exists, the largest scene there is until
// then. "cold" empties the texture cache first (the first visit of a level);
// "warm" reloads with every texture already on the card (a retry).
// Run from the programs' folder under a display, e.g.
//   cd build/bin && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' ./bench_levelload
#include "game/GameWorld.h"
#include "game/level/SceneManager.h"

#include "kv/ecs/EntityManager.h"
#include "kv/render/ResourceManager.h"

#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

class BenchGame : public GameWorld
{
public:
    BenchGame()
    {
        GetWindow().SetFullscreen(true);
        Start();
    }
};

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
        {
            state.PauseTiming();
            // Nothing here ever draws, so a handle left pointing at a dropped
            // texture (a prefab's, say) is never followed.
            KV::ResourceManager::Instance().GetTextureCache().Clear();
            state.ResumeTiming();
        }
        scenes->LoadWithoutLoadingScreen(scene);
        loaded = entities->GetAllEntities().size();
    }
    state.SetLabel(scene.substr(scene.rfind('\\') + 1));
    state.counters["entities"] = static_cast<double>(loaded);
}

} // namespace

BENCHMARK_CAPTURE(LevelLoad, cold, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelLoad, warm, false)->Unit(benchmark::kMillisecond);
