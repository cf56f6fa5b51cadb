#include "kv/app/Game.h"

#include "kv/audio/AudioSystem.h"
#include "kv/core/GameClock.h"
#include "kv/app/GameSettings.h"
#include "kv/app/Input.h"
#include "kv/core/PerformanceProfiler.h"
#include "kv/core/Random.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/PrefabManager.h"
#include "kv/editor/ImGuiSystem.h"
#include "kv/ecs/Selected.h"
#include "kv/gui/GUISystem.h"
#include "kv/gui/PickingSystem.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/transform/TransformSystem.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/ResourceManager.h"
#include "kv/sprite/SpriteSheetSystem.h"
#include "kv/text/FontSystem.h"

#include "platform/Files.h"
#include "platform/GL.h"
#include <GL/glew.h>
#include "platform/MessageIds.h"
#include "platform/Messages.h"

#include <cmath>
#include <ctime>

namespace KV {

Game::Game() : world(&glContext)
{
    // The window takes the size and mode config.ini asks for before the
    // context is made on it: the first frame is drawn at that size, with no
    // black frame presented first to carry a new size to the driver.
    LoadSettings();
    glContext.SetHandle(window.GetHandle());
    glContext.Create();
    // One frame per refresh where the driver offers it; the loop waits
    // for the next step either way.
    if (glContext.IsCreated())
        platform::SetSwapInterval(1);
    window.AddMessageHook(&MouseHook);
    window.AddMessageHook(&KeyboardHook);
    // The hook comes after the window's creation: the pointer's place so far.
    ReadMousePosition(window.GetHandle());

    if (glContext.IsCreated())
    {
        // Sprites are built mirrored in x (the model matrix negates it), so the
        // faces to drop are the front ones.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Nothing is depth-tested: the draw order alone layers the picture.
        // Without clamping, a scene camera at z -1 with the range -1..1 would
        // clip whatever lies in front of z 0 (the fade panel at z 1, the pause
        // pages at 0.01), which every view is meant to show on top.
        glEnable(GL_DEPTH_CLAMP);

        ResourceManager& resources = ResourceManager::Instance();
        resources.CreateSpriteQuad("Sprite", 0.5f, 0.5f);
        resources.CreatePlaneQuad("Plane", 0.5f, 0.5f);
    }

    PerformanceProfiler::Instance()->Init();
}

Game::~Game()
{
    if (PerformanceProfiler* profiler = PerformanceProfiler::Get())
    {
        profiler->Shutdown();
        PerformanceProfiler::Destroy();
    }
    // Every system's destroy hook runs while the managers still work; systems
    // holding GL objects (the ImGui host) release them here, before the context.
    world.Shutdown();
    ResourceManager::Instance().Shutdown();
    glContext.Destroy();
}

void Game::LoadSettings()
{
    const GameSettings settings = LoadOrCreateGameSettings(platform::ExecutableFolder());
    window.Resize(settings.windowWidth, settings.windowHeight);
    if (settings.fullscreen)
        window.SetFullscreen(true);
}

void Game::RegisterEngineSystems()
{
    world.AddSystem<TransformSystem>();
    world.AddSystem<CameraSystem>();
    world.AddSystem<ImGuiSystem>(window);
    world.AddSystem<RenderSystem>();
    world.AddSystem<FontSystem>();
    world.AddSystem<SpriteSheetSystem>();
    world.AddSystem<GUISystem>();
    world.AddSystem<PhysicsSystem>();
    world.AddSystem<AudioSystem>();
    world.AddSystem<PickingSystem>();
}

int Game::Run()
{
    Start();
    // A frame that would look like the one on screen is not drawn again: a
    // software renderer spends most of the idle menu's time redrawing it.
    world.SetSkipUnchangedFrames(true);
    // A world shut down from inside a pass (the quit confirmation) ends the loop.
    while (quit == 0 && RunPass() && !world.IsShutDown())
    {
    }
    return 0;
}

void Game::Start()
{
    SRand(static_cast<std::uint32_t>(std::time(nullptr)));
    quit = 0;

    EntityManager* entities = world.GetSystem<EntityManager>();
    entities->RegisterComponent<Selected>(ComponentForm::NotSaved);

    // The steps counted here (everything since the program started) are the
    // ones the game's splash update runs.
    UpdateFrameTimer();

    RegisterEngineSystems();
    Init();
    world.GetSystem<PrefabManager>()->LoadPrefabs();
}

bool Game::RunPass()
{
    PerformanceProfiler* profiler = PerformanceProfiler::Instance();
    profiler->BeginSample("KV::Game::Run");

    // Nothing to answer and no step due: sleep until either, instead of
    // drawing the same frame again.
    platform::Message message;
    bool hasMessage = platform::PeekMessage(message);
    if (!hasMessage)
    {
        const double wait = GetTimeUntilNextStep();
        if (wait > 0.0)
        {
            platform::WaitForMessage(static_cast<int>(std::ceil(wait * 1000.0)));
            hasMessage = platform::PeekMessage(message);
        }
    }
    if (hasMessage)
    {
        if (message.message == platform::WM_QUIT)
            return false;
        platform::DispatchMessage(message);
    }

    UpdateFrameTimer();
    world.Update();
    world.Draw();
    SetMouseWheel(0);

    profiler->EndSample();
    return true;
}

} // namespace KV
