#include "game/menus/OverworldSystem.h"

#include "game/events/ChangeScene.h"
#include "game/events/GameScene.h"
#include "game/level/BlackScreenFadeSystem.h"
#include "game/level/HUDSystem.h"
#include "game/level/SceneManager.h"
#include "game/menus/BackToMenuSystem.h"
#include "game/menus/PauseHTPMenuSystem.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/audio/AudioEvents.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/gui/GuiButton.h"
#include "kv/gui/GuiWidget.h"
#include "kv/render/Renderer.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <array>
#include <string_view>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr const char* kChapter1Current = "Resources\\UI\\Chapter1Current.png";
constexpr const char* kChapter2Current = "Resources\\UI\\Chapter2Current.png";
constexpr const char* kChapter2Locked = "Resources\\UI\\Chapter2Locked.png";
constexpr const char* kChapter3Current = "Resources\\UI\\Chapter3Current.png";
constexpr const char* kChapter3Locked = "Resources\\UI\\Chapter3Locked.png";
constexpr const char* kComplete = "Resources\\Textures\\Background\\OverworldComplete.png";

// The pictures lie behind the nodes, both in front of the scene's own map.
constexpr float kPictureDepth = -0.95f;
constexpr float kNodeDepth = -0.9f;
constexpr float kNodeSize = 256.0f;

struct ChapterMap {
    std::array<const char*, 3> pictures; // in creation order, up to the first null
    std::array<int, 3> nodes;            // indices into kNodes, up to the first -1
};

// By progress 1 to 4.
constexpr ChapterMap kMaps[] = {
    {{kChapter1Current, kChapter2Locked, kChapter3Locked}, {0, -1, -1}},
    {{kChapter2Current, kChapter3Locked, nullptr}, {1, -1, -1}},
    {{kChapter3Current, nullptr, nullptr}, {2, -1, -1}},
    {{kComplete, nullptr, nullptr}, {0, 1, 2}},
};

} // namespace

void OverworldSystem::OnCreate(std::uint32_t /*capacity*/)
{
    chapterProgress = 1;
    rebuildMap = false;
    eventManager->Subscribe(this, &OverworldSystem::OnChangeScene);
    eventManager->Subscribe(this, &OverworldSystem::OnButtonPress);
    // A world clear that no scene change announced (the main menu's preload)
    // kills what was built; ids restart afterwards, so the lists must not
    // outlive it or a rebuild would remove entities of the next scene.
    eventManager->Subscribe(this, &OverworldSystem::OnEntityClear);
}

void OverworldSystem::AdvanceProgress()
{
    if (chapterProgress < kLastChapter)
        ++chapterProgress;
}

void OverworldSystem::OnChangeScene(::EVENT::ChangeScene* event)
{
    // Runs before the scene manager: the old scene still exists here.
    if (event->scenePath == kOverWorldScene) {
        rebuildMap = true;
        return;
    }
    RemoveMap();
}

void OverworldSystem::OnEntityClear(KV::EVENT::EntityClearEvent* /*event*/)
{
    nodeEntities.clear();
    mapImageEntities.clear();
}

void OverworldSystem::OnButtonPress(KV::EVENT::OnButtonPressEvent* event)
{
    const std::string_view name = event->name;
    for (const Node& node : kNodes)
        if (name == node.name) {
            EnterLevel(node.scene);
            return;
        }
    if (name == kMenuButton)
        eventManager->Publish(EventManager::New<::EVENT::ChangeScene>(kMainMenuScene, false, false));
}

void OverworldSystem::EnterLevel(const char* scenePath)
{
    // The pause menu exists from start-up; its two pages join on the first level entry.
    world->AddSystem<PauseMenuSystem>();
    world->AddSystem<BackToMenuSystem>();
    world->AddSystem<PauseHTPMenuSystem>();

    if (HUDSystem* hud = world->GetSystem<HUDSystem>())
        hud->Reset();
    eventManager->Publish(EventManager::New<KV::EVENT::SFXPlayEvent>("MissionStart", InvalidEntity));
    // The level scene's own song, if its file names one, follows with the load.
    eventManager->Publish(EventManager::New<KV::EVENT::SongPlayEvent>("NormalBattleBGM"));
    // Our own handler has removed the map and the scene manager has loaded the
    // level before this returns.
    eventManager->Publish(EventManager::New<::EVENT::ChangeScene>(scenePath, true, false));
    // A level that could not be loaded has brought the overworld back: there
    // is no level to announce or to fade in.
    if (const SceneManager* scenes = world->GetSystem<SceneManager>(); scenes && !scenes->IsInGame())
        return;
    eventManager->Publish(EventManager::New<::EVENT::GameScene>(scenePath));
    world->GetOrAddSystem<BlackScreenFadeSystem>()->FadeFromBlack();
}

void OverworldSystem::OnUpdate()
{
    const KeyboardState keys = GetKeyboardSnapshot();
    if (keys.IsKeyDown(kKeyAllChapters) && previousKeys.IsKeyUp(kKeyAllChapters)) {
        rebuildMap = true;
        chapterProgress = kLastChapter;
    }
    if (keys.IsKeyDown(kKeyNextChapter) && previousKeys.IsKeyUp(kKeyNextChapter)) {
        rebuildMap = true;
        AdvanceProgress();
    }
    if (rebuildMap) {
        RemoveMap();
        BuildMap();
        rebuildMap = false;
    }
    previousKeys = keys;
}

void OverworldSystem::RemoveMap()
{
    for (const Entity entity : nodeEntities)
        entityManager->RemoveEntity(entity);
    for (const Entity entity : mapImageEntities)
        entityManager->RemoveEntity(entity);
    nodeEntities.clear();
    mapImageEntities.clear();
}

void OverworldSystem::BuildMap()
{
    if (chapterProgress < 1 || chapterProgress > kLastChapter)
        return;
    const ChapterMap& map = kMaps[chapterProgress - 1];
    for (const char* picture : map.pictures) {
        if (!picture)
            break;
        mapImageEntities.push_back(entityManager->CreateEntity<Transform, WorldTransform, LocalToWorld, Renderer>(
            Transform({0.0f, 0.0f, kPictureDepth}, {0.0f, 0.0f, 0.0f}, {1920.0f, 1080.0f, 1.0f}), WorldTransform(),
            LocalToWorld(),
            Renderer(picture, 1.0f, "Resources\\Shaders\\PositionTexColorVertexShader.vs",
                     "Resources\\Shaders\\TexColorFragmentShader.fs", "Sprite", 4, true)));
    }
    for (const int index : map.nodes) {
        if (index < 0)
            break;
        const Node& node = kNodes[static_cast<std::size_t>(index)];
        nodeEntities.push_back(entityManager->CreateEntity<Transform, WorldTransform, LocalToWorld, GuiWidget, GuiButton>(
            Transform({node.x, node.y, kNodeDepth}, {0.0f, 0.0f, 0.0f}, {kNodeSize, kNodeSize, 1.0f}),
            WorldTransform(), LocalToWorld(), GuiWidget(node.name, kNodeTexture, kNodeTexture, kNodeHoverTexture, 1.0f),
            GuiButton()));
    }
}
