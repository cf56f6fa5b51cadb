/*
 * Builds the quit dialog over the main menu and takes it down again. OpenMenu creates a
 * screen-sized backdrop and two buttons, each tagged QuitConfirmation. OnButtonClick, subscribed
 * in OnCreate, shuts the world down on yes or calls CloseMenu on no. CloseMenu queues removal of
 * every tagged entity found through the Dialog query, re-enables the untagged widgets found
 * through OtherWidgets, then flushes the queued commands.
 */
#include "game/menus/QuitConfirmationMenuSystem.h"

#include "game/menus/QuitConfirmation.h"

#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/gui/GuiButton.h"
#include "kv/gui/GuiWidget.h"
#include "kv/render/Renderer.h"
#include "kv/transform/Transform.h"

#include <string_view>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr const char* kBackdrop = "Resources\\UI\\Quit Confirmation\\Confirm.png";
constexpr const char* kYes = "Resources\\UI\\Quit Confirmation\\Yes.png";
constexpr const char* kYesHover = "Resources\\UI\\Quit Confirmation\\YesButtonHover.png";
constexpr const char* kNo = "Resources\\UI\\Quit Confirmation\\No.png";
constexpr const char* kNoHover = "Resources\\UI\\Quit Confirmation\\NoButtonHover.png";

Renderer DialogSprite(const char* texture)
{
    return Renderer(texture, 1.0f, "Resources\\Shaders\\PositionTexColorVertexShader.vs",
                    "Resources\\Shaders\\TexColorFragmentShader.fs", "Sprite", 4, true);
}

} // namespace

void QuitConfirmationMenuSystem::OnCreate(std::uint32_t)
{
    eventManager->Subscribe<QuitConfirmationMenuSystem, KV::EVENT::OnButtonClickEvent>(
        this, &QuitConfirmationMenuSystem::OnButtonClick);
    entityManager->RegisterComponent<QuitConfirmation>();
    // The push order must match the Query enum, OtherWidgets first and Dialog second, because
    // CloseMenu indexes queries by it.
    queries.push_back(EntityQuery{With<Renderer>(), With<GuiWidget>(), Without<QuitConfirmation>()});
    queries.push_back(EntityQuery{With<QuitConfirmation>(), With<Renderer>()});
}

void QuitConfirmationMenuSystem::OpenMenu()
{
    // The backdrop has no GuiWidget, so it takes no click; its tag alone puts it in the Dialog
    // query.
    entityManager->CreateEntity(Transform({0.0f, 0.0f, -0.5f}, {0.0f, 0.0f, 0.0f}, {1920.0f, 1080.0f, 0.0f}),
                                DialogSprite(kBackdrop), QuitConfirmation());
    // Yes stands 115 to the right of the origin and No 115 to the left, both 5 below it.
    entityManager->CreateEntity(Transform({115.0f, -5.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {120.0f, 120.0f, 0.0f}),
                                DialogSprite(kYes), GuiWidget(kYesButton, kYes, kYes, kYesHover, 1.0f),
                                GuiButton(), QuitConfirmation());
    entityManager->CreateEntity(Transform({-115.0f, -5.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {120.0f, 120.0f, 0.0f}),
                                DialogSprite(kNo), GuiWidget(kNoButton, kNo, kNo, kNoHover, 1.0f), GuiButton(),
                                QuitConfirmation());
}

void QuitConfirmationMenuSystem::OnButtonClick(KV::EVENT::OnButtonClickEvent* event)
{
    const std::string_view name = event->name;
    if (name == kYesButton)
    {
        // The click arrives inside the GUI system's draw pass: the world runs
        // every teardown hook now (the sound stops) and ends the passes, but
        // deletes no system until the main loop has left them and ends.
        world->Clear();
        world->Shutdown();
    }
    else if (name == kNoButton)
        CloseMenu();
}

void QuitConfirmationMenuSystem::CloseMenu()
{
    // Refreshing first lets the queries find entities created by OpenMenu since their last
    // refresh.
    RefreshQueries();
    for (const Entity entity : queries[Dialog].GetEntities())
        commands.RemoveEntity(entity);
    // GetComponents hands back a vector of values, so the enabled flags change only once
    // SetComponents writes them back.
    std::vector<GuiWidget> widgets = queries[OtherWidgets].GetComponents<GuiWidget>();
    for (GuiWidget& widget : widgets)
        widget.enabled = true;
    queries[OtherWidgets].SetComponents(widgets);
    // The removals queued above take effect only here, after the loop over the Dialog entities has
    // ended.
    FlushCommands();
}
