/*
 * Builds the main menu bar, drawn each frame through the ImGui host; its File items clear, load or
 * save the world. Opening and saving first take away the first editor camera found by query 0.
 * They then run the file dialog and the scene function, and create a fresh camera whatever the
 * outcome, so these paths end with one.
 */
#include "editor/MainMenuBarSystem.h"

#include "editor/DebugLogSystem.h"
#include "editor/ProfilerSystem.h"
#include "editor/SceneFile.h"

#include "kv/ecs/EntityManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/editor/ImGuiSystem.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"

#include "platform/FileDialog.h"

#include <imgui.h>

#include <cstdlib>
#include <iostream>

using namespace KV;
using namespace KV::COMPONENT;

namespace {
constexpr const char* kSceneExtension = ".scene";
} // namespace

MainMenuBarSystem::~MainMenuBarSystem()
{
    if (registered && world)
        if (ImGuiSystem* host = world->GetSystem<ImGuiSystem>())
            host->RemoveWindow(ImGuiCallback(this, &MainMenuBarSystem::OnDraw));
}

// The flag keeps a repeated OnCreate from adding the bar twice; the queries are rebuilt each time.
void MainMenuBarSystem::OnCreate(std::uint32_t /*capacity*/)
{
    if (ImGuiSystem* host = world->GetSystem<ImGuiSystem>(); host && !registered) {
        host->AddMenuBar(ImGuiCallback(this, &MainMenuBarSystem::OnDraw));
        registered = true;
    }
    queries.clear();
    queries.push_back(EntityQuery{With<Camera>(), With<TAG::EditorCamera>()});
}

void MainMenuBarSystem::OnDraw()
{
    // A closed bar returns before FlushCommands and before EndMainMenuBar, which must pair only
    // with a true Begin.
    if (!ImGui::BeginMainMenuBar())
        return;
    RefreshQueries();
    // The height is measured every frame but passed to the host only once, so a later change in
    // height is not passed on.
    _height = ImGui::GetWindowHeight();
    if (!_heightRegistered) {
        if (ImGuiSystem* host = world->GetSystem<ImGuiSystem>())
            host->SetMenuBarHeight(ImVec2(0.0f, _height), true);
        _heightRegistered = true;
    }
    DrawFileMenu();
    DrawDebugMenu();
    DrawViewMenu();
    ImGui::EndMainMenuBar();
    FlushCommands();
}

void MainMenuBarSystem::DrawFileMenu()
{
    if (!ImGui::BeginMenu("File", true))
        return;
    if (ImGui::MenuItem("New", "Ctrl+N", false, true))
        NewWorld();
    if (ImGui::MenuItem("Open", "Ctrl+O", false, true))
        OpenWorld();
    if (ImGui::MenuItem("Save", "Ctrl+S", false, true))
        SaveWorld();
    // Ends the process at once, without saving.
    if (ImGui::MenuItem("Exit", nullptr, false, true))
        std::exit(0);
    ImGui::EndMenu();
}

void MainMenuBarSystem::DrawDebugMenu()
{
    if (!ImGui::BeginMenu("Debug", true))
        return;
    ImGui::MenuItem("Draw Collider", nullptr, false, true);
    // Without the window's system the item shows unchecked and does nothing.
    Engine::ProfilerSystem* profiler = world->GetSystem<Engine::ProfilerSystem>();
    // The checkmark mirrors IsOpen, so the item shows the window's current state.
    if (ImGui::MenuItem("Profiler", nullptr, profiler && profiler->IsOpen(), true) && profiler)
        profiler->Toggle();
    Engine::DebugLogSystem* log = world->GetSystem<Engine::DebugLogSystem>();
    if (ImGui::MenuItem("Debug Log", nullptr, log && log->IsOpen(), true) && log)
        log->Toggle();
    ImGui::EndMenu();
}

void MainMenuBarSystem::DrawViewMenu()
{
    if (!ImGui::BeginMenu("View", true))
        return;
    if (ImGui::BeginMenu("Style", true)) {
        if (ImGui::MenuItem("Classic", nullptr, false, true))
            ImGui::StyleColorsClassic();
        if (ImGui::MenuItem("Dark", nullptr, false, true))
            ImGui::StyleColorsDark();
        if (ImGui::MenuItem("Light", nullptr, false, true))
            ImGui::StyleColorsLight();
        ImGui::EndMenu();
    }
    ImGui::EndMenu();
}

void MainMenuBarSystem::RemoveEditorCamera()
{
    RefreshQueries();
    // Before the first New, or after a scene without one, there is none.
    const std::vector<Entity>& cameras = queries[0].GetEntities();
    if (!cameras.empty())
        entityManager->RemoveEntity(cameras.front());
}

void MainMenuBarSystem::NewWorld()
{
    world->Clear();
    Editor::CreateEditorCamera(*entityManager);
}

void MainMenuBarSystem::OpenWorld()
{
    RemoveEditorCamera();
    // An empty path means the dialog was cancelled; the world is then left as it was.
    const std::string path = platform::OpenFileDialog("Open World", "Scene", "*.scene");
    // The world goes only for a file that holds a scene: unsaved work is not
    // traded for an empty world.
    if (!path.empty()) {
        // An empty result means the scene replaced the world; anything else describes why not.
        const std::string fault = Editor::ReplaceWorldWithScene(*world, path);
        if (!fault.empty())
            std::cout << "Open kept the world as it was: \"" << path << "\" " << fault << std::endl;
    }
    // Recreated in every case, including a cancelled dialog, because RemoveEditorCamera ran before
    // the dialog.
    Editor::CreateEditorCamera(*entityManager);
    FlushCommands();
}

std::string MainMenuBarSystem::ScenePath(std::string path)
{
    // Example: "level" becomes "level.scene", "a.scene" stays, and "a.SCENE" becomes
    // "a.SCENE.scene". A path shorter than the six characters of the extension always gets it.
    const std::size_t extension = std::char_traits<char>::length(kSceneExtension);
    if (path.size() < extension || path.compare(path.size() - extension, extension, kSceneExtension) != 0)
        path += kSceneExtension;
    return path;
}

void MainMenuBarSystem::SaveWorld()
{
    RemoveEditorCamera();
    const std::string chosen = platform::SaveFileDialog("Save World", "Scene", "*.scene");
    if (!chosen.empty()) {
        const std::string path = ScenePath(chosen);
        // A failed write only prints a message; the editor camera is still recreated below.
        if (!Editor::WriteSceneFile(*entityManager, path))
            std::cout << "The world could not be saved to \"" << path << "\"; the file there is unchanged"
                      << std::endl;
    }
    Editor::CreateEditorCamera(*entityManager);
    FlushCommands();
}
