/*
 * Shows a yes/no dialog over the camera for going back to the overworld. OpenMenu places a
 * backdrop and two buttons, all tagged BackConfirmation. The click handler either publishes the
 * overworld scene change and marks the pause menu closed, or removes the tagged entities and
 * reopens the pause menu.
 */
#include "game/menus/BackToMenuSystem.h"

#include "game/events/ChangeScene.h"
#include "game/menus/BackConfirmation.h"
#include "game/menus/PauseMenuSystem.h"
#include "game/menus/PausePageLayout.h"

#include "kv/audio/AudioSystem.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/gui/GuiButton.h"
#include "kv/gui/GuiWidget.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"

#include <string_view>

using namespace KV;
using namespace KV::COMPONENT;
using PausePageLayout::At;
using PausePageLayout::Sprite;

namespace {

// The quit dialog's pictures serve this dialog too.
constexpr const char* kBackdrop = "Resources\\UI\\Quit Confirmation\\Confirm.png";
constexpr const char* kYes = "Resources\\UI\\Quit Confirmation\\Yes.png";
constexpr const char* kYesHover = "Resources\\UI\\Quit Confirmation\\YesButtonHover.png";
constexpr const char* kNo = "Resources\\UI\\Quit Confirmation\\No.png";
constexpr const char* kNoHover = "Resources\\UI\\Quit Confirmation\\NoButtonHover.png";

} // namespace

void BackToMenuSystem::OnCreate(std::uint32_t /*capacity*/)
{
    // Every button click in the world arrives here; only the two names below are acted on.
    eventManager->Subscribe<BackToMenuSystem, KV::EVENT::OnButtonClickEvent>(this, &BackToMenuSystem::OnButtonClick);
    entityManager->RegisterComponent<BackConfirmation>();
    // The push order gives the indices that Dialog and CameraQuery must name: dialog entities
    // first, the camera second.
    queries.push_back(EntityQuery{With<BackConfirmation>(), With<Renderer>()});
    queries.push_back(EntityQuery{With<Camera>()});
}

void BackToMenuSystem::OpenMenu()
{
    // Refreshed so the camera query sees the current camera before the dialog is placed on it.
    RefreshQueries();
    const PausePageLayout::Placement c = PausePageLayout::CameraPlacement(
        queries[CameraQuery], *entityManager, "Back-to-overworld confirmation", 0.011f);
    entityManager->CreateEntity(At(c.x, c.y, c.Z(0.01f), 1920.0f, 1080.0f, 0.0f), Sprite(kBackdrop),
                                BackConfirmation());
    // Yes sits 115 units right of the camera centre and No 115 left, both 5 below it, with depth
    // offset 0.011 against the backdrop's 0.01.
    entityManager->CreateEntity(At(c.x + 115.0f, c.y - 5.0f, c.Z(0.011f), 120.0f, 120.0f, 0.0f), Sprite(kYes),
                                GuiWidget(kYesButton, kYes, kYes, kYesHover, 1.0f), GuiButton(), BackConfirmation());
    entityManager->CreateEntity(At(c.x - 115.0f, c.y - 5.0f, c.Z(0.011f), 120.0f, 120.0f, 0.0f), Sprite(kNo),
                                GuiWidget(kNoButton, kNo, kNo, kNoHover, 1.0f), GuiButton(), BackConfirmation());
    FlushCommands();
}

void BackToMenuSystem::OnButtonClick(KV::EVENT::OnButtonClickEvent* event)
{
    const std::string_view name = event->name;
    if (name == kYesButton)
    {
        // The scene change clears the world, the dialog with it. The tactical
        // pause and a pause request are left as they are.
        eventManager->Publish(EventManager::New<::EVENT::ChangeScene>(kOverWorldScene, false, false));
        if (PauseMenuSystem* menu = world->GetSystem<PauseMenuSystem>())
        {
            // Written directly, so the pause menu's own close path is not run.
            menu->menuOpen = false;
            menu->pageOpen = false;
        }
    }
    else if (name == kNoButton)
    {
        if (AudioSystem* audio = world->GetSystem<AudioSystem>())
            audio->PlaySFX("Click");
        // Refreshed so the query lists the dialog's current entities; the removals are queued, and
        // the flush applies them before the pause menu reopens.
        RefreshQueries();
        for (const Entity entity : queries[Dialog].GetEntities())
            commands.RemoveEntity(entity);
        FlushCommands();
        if (PauseMenuSystem* menu = world->GetSystem<PauseMenuSystem>())
        {
            // The page flag is cleared first, then the pause menu is opened again, so the player
            // is back in the pause menu.
            menu->SetPageOpen(false);
            menu->OpenMenu();
        }
    }
}
