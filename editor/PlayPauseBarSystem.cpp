/*
 * Draws the play bar under the main menu bar and runs a three-state machine (Stopped, Playing,
 * Paused) over the world. Play saves the world to a temporary scene file and starts the game's
 * systems on it, and Stop stops them and reloads that file. Pause and Resume set the time scale
 * and the PauseMenuSystem's held pause. Camera activity follows the state through LookThrough, and
 * while stopped OnUpdate keeps the game cameras off.
 */
#include "editor/PlayPauseBarSystem.h"

#include "editor/MainMenuBarSystem.h"
#include "editor/SceneFile.h"

#include "game/events/GameScene.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/editor/ImGuiSystem.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/render/ResourceManager.h"
#include "kv/render/Texture.h"

#include "platform/Files.h"

#include <imgui.h>

#include <cstdint>
#include <iostream>

using namespace KV;
using namespace KV::COMPONENT;

namespace {
enum : std::int32_t { Playing = 0, Paused = 1, Stopped = 2 };
// Indices into queries, in the order OnCreate pushes them.
enum { EditorCameras = 0, GameCameras = 1 };
} // namespace

PlayPauseBarSystem::~PlayPauseBarSystem()
{
    if (registered && world)
        if (ImGuiSystem* host = world->GetSystem<ImGuiSystem>())
            host->RemoveWindow(ImGuiCallback(this, &PlayPauseBarSystem::OnDraw));
}

void PlayPauseBarSystem::OnCreate(std::uint32_t /*capacity*/)
{
    group = 1;
    // The editor always begins stopped, with time frozen and the game's systems halted.
    EditorPlayState = Stopped;
    if (ImGuiSystem* host = world->GetSystem<ImGuiSystem>(); host && !registered) {
        host->AddMenuBar(ImGuiCallback(this, &PlayPauseBarSystem::OnDraw));
        registered = true;
    }
    queries.clear();
    queries.push_back(EntityQuery{With<Camera>(), With<TAG::EditorCamera>()});
    queries.push_back(EntityQuery{With<Camera>(), Without<TAG::EditorCamera>()});
    SetTimeScale(0.0);
    // Stopped means stopped: the game's systems would otherwise go on with
    // the world (some set the time scale back from their own state).
    world->StopSystems();
}

std::string PlayPauseBarSystem::TemporaryScenePath()
{
    // The same file is overwritten by every Play and read back by every Stop.
    return platform::ExecutableFolder() + "\\Resources\\Scenes\\tmp.scene";
}

void PlayPauseBarSystem::OnUpdate()
{
    // While stopped, every game camera is switched off on each update, whatever a game system set.
    if (EditorPlayState != Stopped)
        return;
    for (const Entity camera : queries[GameCameras].GetEntities()) {
        Camera value = entityManager->GetComponent<Camera>(camera);
        value.Active = false;
        entityManager->SetComponent(camera, value);
    }
}

void PlayPauseBarSystem::LookThrough(bool editorCamera)
{
    // Refreshes first, because the world may just have been replaced. Only the first editor camera
    // is switched, every game camera gets the opposite value, and FlushCommands applies any queued
    // changes.
    RefreshQueries();
    const std::vector<Entity>& editors = queries[EditorCameras].GetEntities();
    if (!editors.empty()) {
        Camera value = entityManager->GetComponent<Camera>(editors.front());
        value.Active = editorCamera;
        entityManager->SetComponent(editors.front(), value);
    }
    for (const Entity camera : queries[GameCameras].GetEntities()) {
        Camera value = entityManager->GetComponent<Camera>(camera);
        value.Active = !editorCamera;
        entityManager->SetComponent(camera, value);
    }
    FlushCommands();
}

void PlayPauseBarSystem::Play()
{
    // Play acts as a toggle: from Paused it resumes, and from Playing it stops.
    switch (EditorPlayState) {
    case Stopped: {
        LookThrough(false);
        const std::string path = TemporaryScenePath();
        // The file is the only way back at Stop: without it the game does not
        // start on the world.
        if (!Editor::WriteSceneFile(*entityManager, path)) {
            // The view goes back to the editor camera, undoing the switch made before the save.
            LookThrough(true);
            std::cout << "Play could not save the world to \"" << platform::NativePath(path)
                      << "\"; the editor stays stopped" << std::endl;
            break;
        }
        EditorPlayState = Playing;
        SetTimeScale(1.0);
        world->StartSystems();
        // GameScene carries the saved path to whoever subscribes.
        eventManager->Publish(EventManager::New<::EVENT::GameScene>(path));
        break;
    }
    case Paused:
        Resume();
        break;
    case Playing:
        Stop();
        break;
    default:
        break;
    }
}

void PlayPauseBarSystem::Stop()
{
    // The state changes and the systems stop before the world is replaced, so no game system runs
    // while the file is reloaded.
    EditorPlayState = Stopped;
    world->StopSystems();
    // The world goes only once the file it comes back from has been read.
    const std::string path = TemporaryScenePath();
    const std::string fault = Editor::ReplaceWorldWithScene(*world, path);
    if (!fault.empty())
        std::cout << "Stop kept the world as the game left it: \"" << platform::NativePath(path) << "\" "
                  << fault << std::endl;
    // Cameras are switched after the reload, so it is the reloaded cameras that change.
    LookThrough(true);
    SetTimeScale(0.0);
}

void PlayPauseBarSystem::Pause()
{
    // Pause from Paused resumes, so the button toggles; while Stopped it does nothing.
    if (EditorPlayState == Playing) {
        EditorPlayState = Paused;
        SetTimeScale(0.0);
        // The game's systems set the time scale from their pause state in
        // every step: the bar holds a pause of its own there, which the game's
        // own pause requests neither end nor are ended by.
        if (PauseMenuSystem* pause = world->GetSystem<PauseMenuSystem>())
            pause->pauseHeld = true;
    } else if (EditorPlayState == Paused) {
        Resume();
    }
}

void PlayPauseBarSystem::Resume()
{
    EditorPlayState = Playing;
    PauseMenuSystem* pause = world->GetSystem<PauseMenuSystem>();
    if (pause)
        pause->pauseHeld = false;
    // A pause the game holds (an information box open, a chapter card shown)
    // goes on.
    SetTimeScale(pause && pause->IsPaused() ? 0.0 : 1.0);
}

bool PlayPauseBarSystem::IconButton(const char* id, const char* icon)
{
    // A missing icon leaves a labelled button in its place.
    Texture* texture = ResourceManager::Instance().GetTexture(icon);
    if (!texture)
        return ImGui::Button(id, ImVec2(ImGui::GetFrameHeight() * 2.0f, 0.0f));
    // The texture id is widened to an ImTextureID. The button is 16 by 16 with default frame
    // padding (-1), a transparent background and an untinted image.
    return ImGui::ImageButton(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture->GetId())),
                              ImVec2(16.0f, 16.0f), ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f), -1,
                              ImVec4(0.0f, 0.0f, 0.0f, 0.0f), ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
}

void PlayPauseBarSystem::OnDraw()
{
    const ImGuiIO& io = ImGui::GetIO();
    ImGuiStyle& style = ImGui::GetStyle();
    const MainMenuBarSystem* menuBar = world->GetSystem<MainMenuBarSystem>();
    const float top = menuBar ? menuBar->GetHeight() : 0.0f;
    ImGui::SetNextWindowPos(ImVec2(0.0f, top), ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    // The bar spans the display width at 6.5% of its height: 70.2 pixels on a 1080-pixel display.
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, io.DisplaySize.y * 0.065f), ImGuiCond_Always);
    // Begin's result is not checked, because End must be called either way.
    ImGui::Begin("Play Pause", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse);
    // Buttons start an eighth of the width left of centre: on a 1920-pixel display, x = 960 - 240
    // = 720.
    ImGui::SetCursorPosX(io.DisplaySize.x * 0.5f - io.DisplaySize.x * 0.125f);

    const ImVec4 normal = style.Colors[ImGuiCol_Button];
    const ImVec4 active = style.Colors[ImGuiCol_ButtonActive];

    ImGui::PushID("Play");
    // The shared style colour is switched to the active shade for the current state's button, and
    // restored after both buttons so no later widget inherits it.
    style.Colors[ImGuiCol_Button] = EditorPlayState == Playing ? active : normal;
    if (IconButton("Play", kPlayIcon))
        Play();
    ImGui::PopID();

    ImGui::SameLine(0.0f, -1.0f);

    ImGui::PushID("Pause");
    style.Colors[ImGuiCol_Button] = EditorPlayState == Paused ? active : normal;
    if (IconButton("Pause", kPauseIcon))
        Pause();
    ImGui::PopID();

    style.Colors[ImGuiCol_Button] = normal;
    ImGui::End();
}
