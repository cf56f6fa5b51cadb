#include "game/level/SceneManager.h"

#include "game/events/ChangeScene.h"
#include "game/events/SceneEvent.h"
#include "game/events/fadeDone.h"
#include "game/level/BlackFadeComponent.h"
#include "game/level/BlackScreenFadeSystem.h"
#include "game/menus/CursorSystem.h"

#include "kv/app/World.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <iostream>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr const char* kVertexShader = "Resources\\Shaders\\PositionTexColorVertexShader.vs";
constexpr const char* kFragmentShader = "Resources\\Shaders\\TexColorFragmentShader.fs";
constexpr const char* kLoadingBackground = "Resources\\Textures\\Background\\MainMenuBackground.png";
constexpr const char* kLoadingPicture = "Resources\\UI\\Loading.png";

Renderer Sprite(const char* texture)
{
    return Renderer(texture, 1.0f, kVertexShader, kFragmentShader, "Sprite", 4, true);
}

} // namespace

void SceneManager::OnCreate(std::uint32_t /*capacity*/)
{
    // The fade panels of the next scene need the tag even when no fade system exists yet.
    RegisterBlackFadeComponent(*entityManager);
    eventManager->Subscribe(this, &SceneManager::OnChangeScene);
    eventManager->Subscribe(this, &SceneManager::OnFadeDone);
    cameFromMainMenu = true;
}

void SceneManager::OnChangeScene(::EVENT::ChangeScene* event)
{
    // The scene already shown is never reloaded, whatever the flags say.
    if (event->scenePath == currentScene)
        return;
    if (event->scenePath == MainMenuScene)
        cameFromMainMenu = true;
    else if (event->scenePath == OverWorldScene)
        cameFromMainMenu = false;

    std::cout << "Chanage scene : " << event->scenePath << std::endl;
    currentScene = event->scenePath;
    showLoading = event->showLoading;
    inGame = event->inGame;
    Load(currentScene);
    PublishSceneEvent();
}

void SceneManager::OnFadeDone(fadeDone* /*event*/)
{
    Load(currentScene);
    world->GetOrAddSystem<BlackScreenFadeSystem>()->FadeFromBlack();
    PublishSceneEvent();
}

void SceneManager::Load(const std::string& scenePath)
{
    if (showLoading)
        LoadWithLoadingScreen(scenePath);
    else
        LoadWithoutLoadingScreen(scenePath);
}

void SceneManager::LoadWithoutLoadingScreen(const std::string& scenePath)
{
    world->Clear();
    world->LoadScene(scenePath);
    SetTimeScale(1.0);
}

void SceneManager::LoadWithLoadingScreen(const std::string& scenePath)
{
    world->Clear();

    const Entity camera = entityManager->CreateEntity<Transform, WorldTransform, LocalToWorld, Camera>(
        Transform({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), WorldTransform(), LocalToWorld(),
        Camera({1.0f, 0.0f, 0.0f}, Camera::Orthographic, false, 0, {0.0f, 0.0f, 1.0f, 1.0f}, -1.0f, 1.0f, 90.0f,
               1920.0f, 1080.0f));
    const Entity background = entityManager->CreateEntity<Transform, WorldTransform, LocalToWorld, Renderer>(
        Transform({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1920.0f, 1080.0f, 0.01f}), WorldTransform(),
        LocalToWorld(), Sprite(kLoadingBackground));
    const Entity picture = entityManager->CreateEntity<Transform, WorldTransform, LocalToWorld, Renderer>(
        Transform({700.0f, -450.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {563.0f, 109.0f, 0.01f}), WorldTransform(),
        LocalToWorld(), Sprite(kLoadingPicture));

    // No cursor is created in the emptied world, and none is drawn on this frame.
    CursorSystem* cursor = world->GetSystem<CursorSystem>();
    if (cursor)
        cursor->Disable();
    // The loading picture is placed by an update step (its transforms are composed
    // there); the pass that delivered this request may have counted no whole step.
    if (GetStepCount() > 0)
        world->Update();
    else
        world->UpdateStep();
    // Only the full world draws; a bare world core (tools, tests) has no frame to present.
    if (auto* drawing = dynamic_cast<World*>(world))
        drawing->Draw();
    if (cursor)
        cursor->Enable();

    SetTimeScale(1.0);
    world->LoadScene(scenePath);

    entityManager->RemoveEntity(background);
    entityManager->RemoveEntity(picture);
    entityManager->RemoveEntity(camera);
}

void SceneManager::PublishSceneEvent()
{
    eventManager->Publish(EventManager::New<SceneEvent>(currentScene));
}
