// The editor's main menu bar, chosen with the mouse in the real game: New
// leaves only a fresh editor camera; Open loads the scene the dialog names;
// Save writes a scene without the editor camera that loads back to the same
// entities, and a failed write leaves what was there; the Debug items toggle
// the two windows.
#include "EditorGame.h"

#include "editor/SceneFile.h"

#include "game/menus/Cursor.h"

#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/transform/Transform.h"

#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

using namespace KV;
using namespace KV::COMPONENT;
using editortest::EditorGameTest;

namespace {

std::filesystem::path TempFolder(const char* name)
{
    const auto folder = std::filesystem::temp_directory_path() /
                        (std::string("tessaril-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// The entities a scene file holds, as a fresh load gives them.
std::size_t CountInScene(World& world, const std::string& path)
{
    world.Clear();
    world.LoadScene(path);
    return world.GetSystem<EntityManager>()->GetAllEntities().size();
}

class MainMenuBar : public EditorGameTest {
protected:
    // Every entity but the game's own cursor, which its system makes again
    // after every clear.
    std::size_t SceneEntityCount()
    {
        std::size_t count = 0;
        for (const Entity entity : entities->GetAllEntities())
            count += entities->HasComponent<Cursor>(entity) ? 0 : 1;
        return count;
    }
    std::vector<Entity> EditorCameras()
    {
        EntityQuery query{With<Camera>(), With<TAG::EditorCamera>()};
        entities->RefreshQuery(query);
        return query.GetEntities();
    }
};

TEST_F(MainMenuBar, NewLeavesOnlyAnEditorCameraWithItsDefaults)
{
    ASSERT_GT(EntityCount(), 1u); // the main menu's scene
    Choose("File", "New");
    ASSERT_EQ(SceneEntityCount(), 1u);
    const std::vector<Entity> cameras = EditorCameras();
    ASSERT_EQ(cameras.size(), 1u);
    const Transform transform = entities->GetComponent<Transform>(cameras[0]);
    EXPECT_EQ(transform.position.z, -1.0f);
    EXPECT_EQ(transform.scale.x, 1.0f);
    const Camera camera = entities->GetComponent<Camera>(cameras[0]);
    EXPECT_EQ(camera.Type, Camera::Orthographic);
    EXPECT_TRUE(camera.Active);
    EXPECT_FALSE(camera.Clear);
    EXPECT_EQ(camera.Width, 1280.0f);
    EXPECT_EQ(camera.Height, 720.0f);
    EXPECT_EQ(camera.FOV, 90.0f);
    EXPECT_EQ(camera.ZNear, -1.0f);
    EXPECT_EQ(camera.ZFar, 1.0f);
    // The bar told the host its height once it was drawn.
    EXPECT_GT(menuBar->GetHeight(), 0.0f);
}

TEST_F(MainMenuBar, OpenLoadsTheChosenSceneBesideANewEditorCamera)
{
    const std::string level = platform::ExecutableFolder() + "/Resources/Scenes/Level1.scene";
    std::vector<platform::FileDialogRequest> asked;
    platform::SetFileDialogAnswer([&](const platform::FileDialogRequest& request) {
        asked.push_back(request);
        return level;
    });
    Choose("File", "New");
    Choose("File", "Open");
    Frames(10);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].save);
    EXPECT_EQ(asked[0].title, "Open World");
    EXPECT_EQ(asked[0].pattern, "*.scene");
    const std::size_t opened = EntityCount();
    EXPECT_EQ(EditorCameras().size(), 1u);

    // The same scene loaded by hand, with as many frames after it.
    Choose("File", "New");
    world->Clear();
    world->LoadScene(level);
    Frames(14);
    EXPECT_EQ(opened, EntityCount() + 1);

    // A cancelled dialog still replaces the editor camera and nothing else.
    Choose("File", "New");
    const Entity before = EditorCameras().at(0);
    platform::SetFileDialogAnswer([](const platform::FileDialogRequest&) { return std::string(); });
    Choose("File", "Open");
    ASSERT_EQ(SceneEntityCount(), 1u);
    EXPECT_FALSE(entities->IsAlive(before));
    EXPECT_EQ(EditorCameras().size(), 1u);
}

// The world goes at Open only for a file that holds a scene: one that cannot
// be read or holds none leaves the world as it was (the unsaved work in it),
// with one line saying why, and a new editor camera as any Open.
TEST_F(MainMenuBar, OpenReplacesTheWorldOnlyWithAScene)
{
    const auto folder = TempFolder("open");
    const std::string level = platform::ExecutableFolder() + "/Resources/Scenes/Level1.scene";
    struct Case {
        const char* what;
        std::string path;
        const char* text;  // written to the path when not null
        const char* fault; // null: the scene replaces the world
    };
    const std::string file = (folder / "world.scene").string();
    const Case cases[] = {
        {"a missing file", (folder / "missing.scene").string(), nullptr, "does not exist"},
        {"a folder", folder.string(), nullptr, "is a folder, not a file"},
        {"not JSON", file, "Level one, with its units", "is not valid JSON"},
        {"an object without \"Archetypes\"", file, R"({"Background Music": "NULL", "SharedComponent": []})",
         "holds no scene"},
        {"\"Archetypes\" that is no array", file, R"({"SharedComponent": [], "Archetypes": {}})", "holds no scene"},
        {"a scene", level, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text)
            std::ofstream(c.path) << c.text;
        platform::SetFileDialogAnswer([&](const platform::FileDialogRequest&) { return c.path; });
        // The world as the editor holds it, but for the camera every Open replaces.
        std::vector<Entity> before = entities->GetAllEntities();
        const std::vector<Entity> cameras = EditorCameras();
        std::erase_if(before, [&](Entity e) { return std::find(cameras.begin(), cameras.end(), e) != cameras.end(); });
        ASSERT_FALSE(before.empty());

        testing::internal::CaptureStdout();
        Choose("File", "Open");
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(EditorCameras().size(), 1u);
        if (c.fault) {
            EXPECT_NE(said.find("Open kept the world as it was: \"" + c.path + "\" " + c.fault), std::string::npos)
                << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            for (const Entity entity : before)
                EXPECT_TRUE(entities->IsAlive(entity)) << "the world was cleared";
            EXPECT_EQ(EntityCount(), before.size() + 1);
        } else {
            EXPECT_EQ(said.find("Open kept"), std::string::npos) << said;
            for (const Entity entity : before)
                EXPECT_FALSE(entities->IsAlive(entity)) << "the world was kept";
            EXPECT_GT(SceneEntityCount(), 1u);
        }
    }
    std::filesystem::remove_all(folder);
}

TEST_F(MainMenuBar, SaveWritesASceneThatLoadsBackToTheSameEntities)
{
    const auto folder = TempFolder("save");
    const std::string level = platform::ExecutableFolder() + "/Resources/Scenes/Level1.scene";
    const std::string target = (folder / "level").string();
    platform::SetFileDialogAnswer([&](const platform::FileDialogRequest& request) {
        return request.save ? target : level;
    });
    Choose("File", "Open");
    Choose("File", "Save");
    // ".scene" was added; the editor camera is back but was not written.
    ASSERT_TRUE(std::filesystem::exists(target + ".scene"));
    EXPECT_EQ(EditorCameras().size(), 1u);
    const std::size_t inWorld = EntityCount();
    EXPECT_EQ(CountInScene(*world, target + ".scene"), inWorld - 1);
    std::filesystem::remove_all(folder);
}

TEST_F(MainMenuBar, AFailedSaveSaysSoAndLeavesWhatWasThere)
{
    const auto folder = TempFolder("clobber");
    // A folder stands where the scene would go: the write cannot replace it.
    std::filesystem::create_directories(folder / "busy.scene");
    std::ofstream(folder / "busy.scene" / "keep.txt") << "kept";
    platform::SetFileDialogAnswer([&](const platform::FileDialogRequest&) { return (folder / "busy").string(); });
    Choose("File", "New");
    testing::internal::CaptureStdout();
    Choose("File", "Save");
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("could not be saved"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "busy.scene"));
    std::ifstream kept(folder / "busy.scene" / "keep.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    EXPECT_EQ(EditorCameras().size(), 1u);
    std::filesystem::remove_all(folder);
}

TEST_F(MainMenuBar, ViewStyleSwitchesTheColours)
{
    Choose("File", "New");
    const float dark = ImGui::GetStyle().Colors[ImGuiCol_WindowBg].x;
    Click(At("View", "##MainMenuBar"));
    Move(At("Style", "##Menu_00"));
    Frames(3);
    Move(At("Light", "##Menu_01"));
    Frame();
    Press();
    Frame();
    Release();
    Frames(2);
    EXPECT_GT(ImGui::GetStyle().Colors[ImGuiCol_WindowBg].x, dark + 0.5f);
    Click(At("View", "##MainMenuBar"));
    Move(At("Style", "##Menu_00"));
    Frames(3);
    Move(At("Dark", "##Menu_01"));
    Frame();
    Press();
    Frame();
    Release();
    Frames(2);
    EXPECT_EQ(ImGui::GetStyle().Colors[ImGuiCol_WindowBg].x, dark);
}

TEST(MainMenuBarPath, SceneExtensionIsAddedUnlessPresentExactly)
{
    const std::pair<const char*, const char*> table[] = {
        {"level", "level.scene"},
        {"level.scene", "level.scene"},
        {"level.SCENE", "level.SCENE.scene"},
        {"a.scene.bak", "a.scene.bak.scene"},
    };
    for (const auto& [given, written] : table)
        EXPECT_EQ(MainMenuBarSystem::ScenePath(given), written) << given;
}

TEST_F(MainMenuBar, DebugItemsToggleTheWindowsTheyName)
{
    Choose("File", "New");
    EXPECT_FALSE(profiler->IsOpen());
    EXPECT_FALSE(log->IsOpen());
    Choose("Debug", "Profiler");
    EXPECT_TRUE(profiler->IsOpen());
    EXPECT_NE(Window("Profiler"), nullptr);
    Choose("Debug", "Debug Log");
    EXPECT_TRUE(log->IsOpen());
    Choose("Debug", "Profiler");
    EXPECT_FALSE(profiler->IsOpen());
    EXPECT_TRUE(log->IsOpen());
    // A shortcut text is only shown: Ctrl+N clears nothing.
    Inject(eventkit::Key(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL));
    Inject(eventkit::Key(true, SDL_SCANCODE_N, SDLK_n, KMOD_LCTRL));
    Frame();
    Inject(eventkit::Key(false, SDL_SCANCODE_N, SDLK_n, KMOD_LCTRL));
    Inject(eventkit::Key(false, SDL_SCANCODE_LCTRL, SDLK_LCTRL));
    Frame();
    EXPECT_EQ(SceneEntityCount(), 1u);
}

} // namespace
