/*
 * Listens for button presses and, for the back button only, asks for a scene change to the scene
 * manager's back target.
 */
#include "game/menus/HTPMenuSystem.h"

#include "game/events/ChangeScene.h"
#include "game/level/SceneManager.h"

#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"

#include <string_view>

void HTPMenuSystem::OnCreate(std::uint32_t /*capacity*/)
{
    eventManager->Subscribe(this, &HTPMenuSystem::OnButtonPress);
}

void HTPMenuSystem::OnButtonPress(KV::EVENT::OnButtonPressEvent* event)
{
    if (std::string_view(event->name) != kBackButton)
        return;
    // With no scene manager in the world, the main menu is the fallback target.
    const SceneManager* scenes = world->GetSystem<SceneManager>();
    const std::string target = scenes ? scenes->GetBackTarget() : SceneManager::MainMenuScene;
    // The scene manager clears the world and loads the target before this returns.
    eventManager->Publish(KV::EventManager::New<::EVENT::ChangeScene>(target, false, false));
}
