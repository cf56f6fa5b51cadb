#include "game/menus/PauseMenuSystem.h"

#include "game/events/OnTacticalPauseDisabled.h"
#include "game/events/OnTacticalPauseEnabled.h"
#include "game/events/SetPause.h"
#include "game/events/SetUnPause.h"
#include "game/level/SceneManager.h"
#include "game/menus/BackToMenuSystem.h"
#include "game/menus/PauseHTPMenuSystem.h"
#include "game/menus/PauseMarker.h"
#include "game/menus/PauseOptionSystem.h"
#include "game/menus/PausePageLayout.h"

#include "kv/audio/AudioSystem.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/gui/GuiButton.h"
#include "kv/gui/GuiWidget.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"
#include "kv/transform/Transform.h"

#include <iostream>
#include <string_view>
#include <utility>

using namespace KV;
using namespace KV::COMPONENT;
using PausePageLayout::At;
using PausePageLayout::Sprite;

namespace {

constexpr const char* kBackdrop = "Resources\\UI\\Pause Screen\\PauseBack.png";
constexpr const char* kResume = "Resources\\UI\\Pause Screen\\Resume.png";
constexpr const char* kResumeHover = "Resources\\UI\\Pause Screen\\ResumeHover.png";
constexpr const char* kHowToPlay = "Resources\\UI\\Pause Screen\\HowToPlay.png";
constexpr const char* kHowToPlayHover = "Resources\\UI\\Pause Screen\\HowToPlayHover.png";
// The options button wears the main menu's pictures.
constexpr const char* kOptions = "Resources\\UI\\Main Menu\\Options.png";
constexpr const char* kOptionsHover = "Resources\\UI\\Main Menu\\OptionsHover.png";
constexpr const char* kToMain = "Resources\\UI\\Pause Screen\\ToMain.png";
constexpr const char* kToMainHover = "Resources\\UI\\Pause Screen\\ToMainHover.png";

bool Pressed(const KeyboardState& now, const KeyboardState& before, std::uint64_t key)
{
    return now.IsKeyDown(key) && !before.IsKeyDown(key);
}

} // namespace

void PauseMenuSystem::OnCreate(std::uint32_t /*capacity*/)
{
    previousKeys = GetKeyboardSnapshot();
    eventManager->Subscribe<PauseMenuSystem, KV::EVENT::OnButtonClickEvent>(this, &PauseMenuSystem::OnButtonClick);
    eventManager->Subscribe(this, &PauseMenuSystem::OnSetPause);
    eventManager->Subscribe(this, &PauseMenuSystem::OnSetUnPause);
    entityManager->RegisterComponent<PauseMarker>();
    queries.push_back(EntityQuery{With<Renderer>(), With<GuiWidget>(), Without<PauseMarker>()});
    queries.push_back(EntityQuery{With<PauseMarker>(), With<Renderer>()});
    queries.push_back(EntityQuery{With<Camera>()});
}

void PauseMenuSystem::OnUpdate()
{
    // Before the keys are read: a change they make reaches the time scale next update.
    SetTimeScale(IsPaused() ? 0.0 : 1.0);

    KeyboardState keys = GetKeyboardSnapshot();

    if (Pressed(keys, previousKeys, kEscapeKey) && !pageOpen && IsInLevel())
    {
        if (!menuOpen)
            Open();
        else
            Close();
    }

    if (Pressed(keys, previousKeys, kSpaceKey) && !pageOpen && !menuOpen && !pauseRequested)
    {
        tacticalPause = !tacticalPause;
        if (tacticalPause)
            eventManager->Publish(EventManager::New<OnTacticalPauseEnabled>());
        else
            eventManager->Publish(EventManager::New<OnTacticalPauseDisabled>());
    }

    previousKeys = std::move(keys);
}

bool PauseMenuSystem::IsInLevel() const
{
    const SceneManager* scenes = world->GetSystem<SceneManager>();
    return scenes && scenes->IsInGame();
}

void PauseMenuSystem::Open()
{
    if (AudioSystem* audio = world->GetSystem<AudioSystem>())
        audio->PauseSFX(); // the music keeps playing
    // Before the build: building replays the command buffer, which empties the
    // queries until their next refresh.
    SetOtherWidgetsEnabled(false);
    OpenMenu();
    menuOpen = true;
    SetTimeScale(0.0);
}

void PauseMenuSystem::Close()
{
    if (AudioSystem* audio = world->GetSystem<AudioSystem>())
        audio->ResumeSFX();
    QueueMenuRemoval();
    // Every widget comes back, also one that was off before the menu opened:
    // the earlier states are not remembered.
    SetOtherWidgetsEnabled(true);
    menuOpen = false;
}

void PauseMenuSystem::SetOtherWidgetsEnabled(bool enabled)
{
    std::vector<GuiWidget> widgets = queries[OtherWidgets].GetComponents<GuiWidget>();
    for (GuiWidget& widget : widgets)
        widget.enabled = enabled;
    queries[OtherWidgets].SetComponents(widgets);
}

void PauseMenuSystem::QueueMenuRemoval()
{
    for (const Entity entity : queries[Menu].GetEntities())
        commands.RemoveEntity(entity);
}

void PauseMenuSystem::OpenMenu()
{
    // Removals a caller queued go first, so that a menu on its way out is not
    // taken for one that is shown.
    FlushCommands();
    RefreshQueries();
    if (!queries[Menu].GetEntities().empty())
    {
        FlushCommands();
        return;
    }

    const PausePageLayout::Placement c =
        PausePageLayout::CameraPlacement(queries[CameraQuery], *entityManager, "Pause menu", 0.011f);

    entityManager->CreateEntity(At(c.x, c.y, c.Z(0.01f), 1920.0f, 1080.0f, 0.0f), Sprite(kBackdrop),
                                PauseMarker());
    const auto button = [&](float x, float z, const char* name, const char* picture, const char* hover) {
        entityManager->CreateEntity(At(c.x + x, c.y - 5.0f, c.Z(z), 185.0f, 260.0f, 0.0f), Sprite(picture),
                                    GuiWidget(name, picture, picture, hover, 1.0f), GuiButton(), PauseMarker());
    };
    button(-370.0f, 0.011f, kResumeButton, kResume, kResumeHover);
    button(-130.0f, 0.011f, kHowToPlayButton, kHowToPlay, kHowToPlayHover);
    button(130.0f, 0.011f, kOptionsButton, kOptions, kOptionsHover);
    button(370.0f, 0.0f, kBackToOverworldButton, kToMain, kToMainHover);

    FlushCommands();
}

void PauseMenuSystem::OnButtonClick(KV::EVENT::OnButtonClickEvent* event)
{
    RefreshQueries();
    const std::string_view name = event->name;
    AudioSystem* audio = world->GetSystem<AudioSystem>();
    if (name == kResumeButton)
    {
        if (audio)
            audio->ResumeSFX();
        if (audio)
            audio->PlaySFX("Click");
        QueueMenuRemoval();
        SetOtherWidgetsEnabled(true);
        menuOpen = false;
        // The next update sets 0 again while the tactical pause or a pause request is on.
        SetTimeScale(1.0);
    }
    else if (name == kHowToPlayButton)
        // The sound effects stay paused on this page.
        OpenPage<PauseHTPMenuSystem>("how-to-play page");
    else if (name == kBackToOverworldButton || name == kOptionsButton)
    {
        if (audio)
        {
            audio->StopSFX();
            // The options page previews its sound effects; the confirmation
            // plays its click.
            audio->ResumeSFX();
        }
        if (name == kBackToOverworldButton)
            OpenPage<BackToMenuSystem>("back-to-overworld confirmation");
        else
            OpenPage<PauseOptionSystem>("options page");
    }
    FlushCommands();
}

template <class T>
void PauseMenuSystem::OpenPage(const char* pageName)
{
    T* page = world->GetSystem<T>();
    if (!page)
    {
        // Without the page the menu stays: taking it away would leave the
        // player with no button and Escape switched off.
        std::cout << "Pause menu: the " << pageName << " does not exist, the menu stays" << std::endl;
        return;
    }
    QueueMenuRemoval();
    pageOpen = true;
    page->OpenMenu();
}

void PauseMenuSystem::OnSetPause(SetPause* /*event*/)
{
    SetTimeScale(0.0);
    pauseRequested = true;
}

void PauseMenuSystem::OnSetUnPause(SetUnPause* /*event*/)
{
    pauseRequested = false;
}
