#include "game/GameWorld.h"

#include "game/cards/BuffManagerSystem.h"
#include "game/cards/CardDockSystem.h"
#include "game/cards/CardFeedbackSystem.h"
#include "game/cards/CardManager.h"
#include "game/cards/CardPulseSystem.h"
#include "game/cards/CharacterController.h"
#include "game/cards/EnergySystem.h"
#include "game/cards/ToolTipSystem.h"
#include "game/cards/UsedCardAnimationSystem.h"
#include "game/cutscenes/BlackBarSystem.h"
#include "game/cutscenes/CamShakeSystem.h"
#include "game/cutscenes/CameraControlSystem.h"
#include "game/cutscenes/CameraFollowSystem.h"
#include "game/cutscenes/CutsceneSystem.h"
#include "game/events/CamShake.h"
#include "game/level/BlackScreenFadeSystem.h"
#include "game/level/BossHudSystem.h"
#include "game/level/HUDSystem.h"
#include "game/level/SceneManager.h"
#include "game/level/SpawnerSystem.h"
#include "game/level/TerrainSystem.h"
#include "game/level/TutorialStateSystem.h"
#include "game/level/TutorialSystem.h"
#include "game/level/WaveSystem.h"
#include "game/level/ShadowTerrainSystem.h"
#include "game/menus/CursorSystem.h"
#include "game/menus/HTPMenuSystem.h"
#include "game/menus/MainMenuSystem.h"
#include "game/menus/OptionMenuSystem.h"
#include "game/menus/OverworldSystem.h"
#include "game/menus/PauseMenuSystem.h"
#include "game/menus/PauseOptionSystem.h"
#include "game/menus/QuitConfirmationMenuSystem.h"

#include "kv/audio/AudioSystem.h"
#include "kv/app/Input.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/PathfindingSystem.h"
#include "kv/combat/DamageUISystem.h"
#include "kv/combat/EffectsSystem.h"
#include "kv/combat/ProjectileSystem.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"

#include "kv/render/ResourceManager.h"
#include "kv/render/TextureNameScan.h"

#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/MessageIds.h"
#include "platform/Window.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr const char* kAudioSystemProperty = "Audio System";
constexpr std::string_view kPrefabExtension = ".prefab";

// The texture names a scene or prefab file asks for. A file that cannot be
// read adds nothing: its own loader reports it.
void CollectFileTextureNames(const std::string& file, std::vector<std::string>& names)
{
    std::string text;
    if (platform::ReadFileText(file, text) == platform::FileRead::Read)
        KV::CollectTextureNames(text, names);
}

constexpr const char* kSceneManagerProperty = "Scene Manager";
constexpr const char* kPauseSystemProperty = "Pause System";

} // namespace

void GameWorld::RegisterGameSystems()
{
    // The game's systems, all in update group 0 with priority 0 (the cursor draws
    // in group 3), so within a step they run, and receive their events, in this
    // order. The full order, once every system exists:
    //   BlackScreenFade, Pathfinding, Board, DamageUI, Effects, Projectile,
    //   Cutscene, BossHud, HUD, BuffManager, Energy, Spawner, Wave, Terrain,
    //   ShadowTerrain, CardDock, ToolTip, CardFeedback, UsedCardAnimation,
    //   Cursor, CamShake, PauseMenu, PauseOption, CardPulse, CameraFollow,
    //   BlackBar, QuitConfirmationMenu, MainMenu, HTPMenu, Overworld,
    //   SceneManager, OptionMenu, CameraControl, TutorialState, CardManager,
    //   CharacterController, Tutorial.
    World& world = GetWorld();
    world.AddSystem<BlackScreenFadeSystem>();
    world.AddSystem<PathfindingSystem>();
    world.AddSystem<BoardSystem>()->SetHeldKeyQuery(
        [](std::uint64_t key) { return GetKeyboardSnapshot().IsKeyDown(key); });
    world.AddSystem<DamageUISystem>();
    world.AddSystem<EffectsSystem>();
    world.AddSystem<ProjectileSystem>()->SetShakeRequest([](EventManager& events, float duration, float magnitude) {
        events.Publish(EventManager::New<CamShake>(duration, magnitude));
    });
    world.AddSystem<CutsceneSystem>()->SetCardPlaySystem<Editor::Card::CharacterController>();
    world.AddSystem<BossHudSystem>();
    world.AddSystem<HUDSystem>();
    world.AddSystem<BuffManagerSystem>();
    world.AddSystem<EnergySystem>();
    world.AddSystem<SpawnerSystem>();
    world.AddSystem<WaveSystem>();
    world.AddSystem<TerrainSystem>();
    world.AddSystem<ShadowTerrainSystem>();
    world.AddSystem<CardDockSystem>();
    world.AddSystem<ToolTipSystem>();
    world.AddSystem<CardFeedbackSystem>();
    world.AddSystem<UsedCardAnimationSystem>();
    world.AddSystem<CursorSystem>();
    world.AddSystem<CamShakeSystem>();
    world.AddSystem<PauseMenuSystem>();
    world.AddSystem<PauseOptionSystem>(GetWindow());
    world.AddSystem<CardPulseSystem>();
    world.AddSystem<CameraFollowSystem>();
    world.AddSystem<BlackBarSystem>();
    world.AddSystem<QuitConfirmationMenuSystem>();
    world.AddSystem<MainMenuSystem>();
    world.AddSystem<HTPMenuSystem>();
    world.AddSystem<OverworldSystem>();
    world.AddSystem<SceneManager>();
    world.AddSystem<OptionMenuSystem>(GetWindow());
    world.AddSystem<CameraControlSystem>();
    world.AddSystem<TutorialStateSystem>();
    world.AddSystem<Engine::CardManager::CardManager>();
    world.AddSystem<Editor::Card::CharacterController>();
    world.GetSystem<Engine::CardManager::CardManager>()->LoadCards();
    world.AddSystem<TutorialSystem>();
}

std::vector<std::string> GameWorld::StartUpPictureNames(const std::string& folder)
{
    // What start-up decodes, in the order it needs them: the splash, the
    // cards (every picture of the card folder), the main menu, the prefabs.
    // Only the files the loaders read are looked at: a folder among the
    // prefabs, or one named as the main menu, is passed over as they pass it.
    std::vector<std::string> names{kLogoTexture, CursorSystem::CursorTexture};
    const std::string cards = folder + "/Resources/Cards";
    for (const std::string& entry : platform::ListDirectory(cards))
        if (entry.ends_with(".png") && !platform::IsDirectory(cards + "/" + entry))
            names.push_back("Resources\\Cards\\" + entry);
    CollectFileTextureNames(folder + "/" + platform::NativePath(kMainMenuScene), names);
    const std::string prefabs = folder + "/Resources/Prefabs";
    for (const std::string& entry : platform::ListDirectory(prefabs))
        if (entry.size() > kPrefabExtension.size() && entry.ends_with(kPrefabExtension))
            CollectFileTextureNames(prefabs + "/" + entry, names);
    return names;
}

void GameWorld::PrefetchStartUpPictures()
{
    ResourceManager::Instance().GetTextureCache().Prefetch(StartUpPictureNames(platform::ExecutableFolder()));
}

void GameWorld::Init()
{
    RegisterGameSystems();
    SetTimeScale(1.0);
    if (!ShowStartScene())
    {
        // Without its main menu the game has nowhere to go: the player is
        // told so, and once the box is closed the main loop does not start.
        platform::ShowMessageBox(std::string("The main menu (") + kMainMenuScene +
                                     ") cannot be loaded; the game ends.",
                                 kTitle);
        startFailed = true;
        Quit();
        return;
    }

    // The game draws its own cursor.
    platform::ShowCursor(false);

    World& world = GetWorld();
    platform::SetProp(GetWindow().GetHandle(), kSceneManagerProperty, world.GetSystem<SceneManager>());
    platform::SetProp(GetWindow().GetHandle(), kPauseSystemProperty, world.GetSystem<PauseMenuSystem>());
    platform::SetProp(GetWindow().GetHandle(), kAudioSystemProperty, world.GetSystem<AudioSystem>());
    GetWindow().AddMessageHook(&GameWorld::OnWindowActivate);
}

bool GameWorld::ShowStartScene()
{
    World& world = GetWorld();
    EntityManager* entities = world.GetSystem<EntityManager>();
    world.Clear();

    const Entity camera = entities->CreateEntity(
        Transform({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), WorldTransform(), LocalToWorld(),
        Camera({1.0f, 0.0f, 0.0f}, Camera::Orthographic, false, 0, {0.0f, 0.0f, 1.0f, 1.0f}, -1.0f, 1.0f, 90.0f,
               1920.0f, 1080.0f));
    const Entity logo = entities->CreateEntity(
        Transform({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1525.0f, 445.0f, 0.01f}), WorldTransform(), LocalToWorld(),
        Renderer(kLogoTexture, 1.0f, "Resources\\Shaders\\PositionTexColorVertexShader.vs",
                 "Resources\\Shaders\\TexColorFragmentShader.fs", "Sprite", 4, true));

    // The logo stays on screen while the main menu loads.
    world.Update();
    world.Draw();

    SetTimeScale(1.0);
    const bool loaded = world.LoadScene(kMainMenuScene);
    if (SceneManager* scenes = world.GetSystem<SceneManager>())
        scenes->SetInGame(false);

    entities->RemoveEntity(logo);
    entities->RemoveEntity(camera);
    // Shown once: its texture (2.7 MB) need not stay on the card meanwhile.
    ResourceManager::Instance().GetTextureCache().Remove(kLogoTexture);
    return loaded;
}

void GameWorld::OnWindowActivate(platform::WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                                 std::int64_t)
{
    if (message != platform::WM_ACTIVATE)
        return;
    auto* audio = static_cast<AudioSystem*>(platform::GetProp(window, kAudioSystemProperty));
    const auto* scenes = static_cast<const SceneManager*>(platform::GetProp(window, kSceneManagerProperty));
    const bool inLevel = scenes && scenes->IsInGame();
    if ((wParam & 0xFFFF) == platform::WA_INACTIVE)
    {
        // Leaving the window during a level opens the pause menu; the level's
        // own widgets stay on along this road.
        auto* pause = static_cast<PauseMenuSystem*>(platform::GetProp(window, kPauseSystemProperty));
        if (pause && !pause->menuOpen && inLevel)
        {
            SetTimeScale(0.0);
            pause->menuOpen = true;
            pause->OpenMenu();
        }
        if (audio)
        {
            audio->PauseSong();
            audio->PauseSFX();
        }
    }
    else
    {
        // Inside a level the effects wait for the pause menu to close.
        if (!audio)
            return;
        if (!inLevel)
            audio->ResumeSFX();
        audio->ResumeSong();
    }
}
