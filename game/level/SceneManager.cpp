#include "game/level/SceneManager.h"

#include "game/events/ChangeScene.h"
#include "game/events/SceneEvent.h"
#include "game/events/fadeDone.h"
#include "game/level/BlackFadeComponent.h"
#include "game/level/BlackScreenFadeSystem.h"
#include "game/menus/LoadingScreen.h"

#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"

#include <iostream>

using namespace KV;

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
    LoadingScreen::ShowWhile(*world, [&] { world->LoadScene(scenePath); });
}

void SceneManager::PublishSceneEvent()
{
    eventManager->Publish(EventManager::New<SceneEvent>(currentScene));
}
