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
    if (!Load(currentScene) && inGame) {
        // A level that cannot be loaded is not announced (its systems would
        // play on an empty world): the player goes back to the overworld,
        // which every system hears of as a request of its own. Handlers after
        // this one then read this request as that one, so that none of them
        // enters the level either. The overworld is no level: a failure there
        // goes no further.
        inGame = false;
        eventManager->Publish(EventManager::New<::EVENT::ChangeScene>(OverWorldScene, false, false));
        event->scenePath = OverWorldScene;
        event->inGame = false;
        event->showLoading = false;
        return;
    }
    PublishSceneEvent();
}

void SceneManager::OnFadeDone(fadeDone* /*event*/)
{
    Load(currentScene);
    world->GetOrAddSystem<BlackScreenFadeSystem>()->FadeFromBlack();
    PublishSceneEvent();
}

bool SceneManager::Load(const std::string& scenePath)
{
    if (showLoading)
        return LoadWithLoadingScreen(scenePath);
    return LoadWithoutLoadingScreen(scenePath);
}

bool SceneManager::LoadWithoutLoadingScreen(const std::string& scenePath)
{
    world->Clear();
    const bool loaded = world->LoadScene(scenePath);
    SetTimeScale(1.0);
    return loaded;
}

bool SceneManager::LoadWithLoadingScreen(const std::string& scenePath)
{
    bool loaded = false;
    LoadingScreen::ShowWhile(*world, [&] { loaded = world->LoadScene(scenePath); });
    return loaded;
}

void SceneManager::PublishSceneEvent()
{
    eventManager->Publish(EventManager::New<SceneEvent>(currentScene));
}
