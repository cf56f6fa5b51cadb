/*
 * Builds the pause menu's how-to-play page when the pause menu asks for it, and takes the page
 * down again on its back button. OnCreate subscribes to button clicks and sets up two queries: one
 * for the tagged page entities and one for cameras. OpenMenu places the instructions picture and
 * the back button around the camera through PausePageLayout. A back click removes every tagged
 * entity, then hands control back to PauseMenuSystem, which rebuilds its menu.
 */
#include "game/menus/PauseHTPMenuSystem.h"

#include "game/menus/PauseHTPConfirmation.h"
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

constexpr const char* kInstructions = "Resources\\UI\\HowScreen.png";
constexpr const char* kBack = "Resources\\UI\\BackButton.png";

} // namespace

void PauseHTPMenuSystem::OnCreate(std::uint32_t /*capacity*/)
{
    eventManager->Subscribe<PauseHTPMenuSystem, KV::EVENT::OnButtonClickEvent>(this,
                                                                              &PauseHTPMenuSystem::OnButtonClick);
    entityManager->RegisterComponent<PauseHTPConfirmation>();
    // The Query enum indexes this list, so the push order must stay Page, then CameraQuery.
    queries.push_back(EntityQuery{With<PauseHTPConfirmation>(), With<Renderer>()});
    queries.push_back(EntityQuery{With<Camera>()});
}

void PauseHTPMenuSystem::OpenMenu()
{
    // Refreshes before placement so that the camera query sees the current scene's camera.
    RefreshQueries();
    const PausePageLayout::Placement c =
        PausePageLayout::CameraPlacement(queries[CameraQuery], *entityManager, "Pause how-to-play page", 0.011f);
    entityManager->CreateEntity(At(c.x, c.y, c.Z(0.01f), 1920.0f, 1080.0f, -0.5f), Sprite(kInstructions),
                                PauseHTPConfirmation());
    // The back button sits near the top-left corner, with a larger depth offset than the picture.
    entityManager->CreateEntity(At(c.x - 815.0f, c.y + 400.0f, c.Z(0.011f), 120.0f, 120.0f, 1.0f), Sprite(kBack),
                                GuiWidget(kBackButton, kBack, kBack, kBack, 1.0f), GuiButton(),
                                PauseHTPConfirmation());
    FlushCommands();
}

void PauseHTPMenuSystem::OnButtonClick(KV::EVENT::OnButtonClickEvent* event)
{
    // Every button click in the game reaches this handler, so any other name leaves at once.
    if (std::string_view(event->name) != kBackButton)
        return;
    if (AudioSystem* audio = world->GetSystem<AudioSystem>())
        audio->PlaySFX("Click");
    RefreshQueries();
    // Takes every entity with the tag, so a page that was built twice goes in one click.
    for (const Entity entity : queries[Page].GetEntities())
        commands.RemoveEntity(entity);
    FlushCommands();
    if (PauseMenuSystem* menu = world->GetSystem<PauseMenuSystem>())
    {
        // Clears the flag first: OpenMenu sets no flag itself, and Escape and Space stay off while
        // the flag is set.
        menu->SetPageOpen(false);
        menu->OpenMenu();
    }
}
