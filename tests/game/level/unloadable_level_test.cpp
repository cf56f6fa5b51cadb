// A level whose scene file cannot be loaded, entered from the overworld as a
// player enters it, in the whole game: the level is neither announced nor
// played on an empty world, the player is back on the overworld with its
// camera, its Main Menu button and its nodes, and the overworld answers again.
// The program's scene files are read from the working directory: the test
// works in a folder of its own whose Resources link to the program's, with the
// level's file replaced by a broken one.
#include "LevelEntry.h"

#include "game/events/GameScene.h"
#include "game/events/SceneEvent.h"
#include "game/level/TutorialStateSystem.h"
#include "game/level/TutorialSystem.h"
#include "game/level/WaveSystem.h"
#include "game/menus/OverworldSystem.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/board/BoardSystem.h"
#include "kv/core/GameClock.h"
#include "kv/gui/ButtonEvents.h"
#include "kv/gui/GuiWidget.h"
#include "kv/render/Camera.h"

#include "platform/Files.h"
#include "platform/MessageIds.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;
using namespace leveltest;

namespace {

namespace fs = std::filesystem;

constexpr const char* kOverWorld = "Resources\\Scenes\\OverWorld.scene";

struct Announcements {
    void OnScene(SceneEvent* e) { log.push_back("SceneEvent " + e->scenePath); }
    void OnGame(::EVENT::GameScene* e) { log.push_back("GameScene " + e->scenePath); }
    std::vector<std::string> log;
};

class UnloadableLevel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder the test works in: every Resources folder of the
        // program's linked, the scene files linked one by one.
        const fs::path from = fs::path(platform::ExecutableFolder()) / "Resources";
        folder = fs::temp_directory_path() / ("tessaril_unloadable_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Resources" / "Scenes");
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.path().filename() != "Scenes")
                fs::create_directory_symlink(entry.path(), folder / "Resources" / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(from / "Scenes"))
            fs::create_symlink(entry.path(), folder / "Resources" / "Scenes" / entry.path().filename());
        std::ifstream in(from / "Scenes" / "Tutorial2.scene", std::ios::binary);
        tutorialText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_GT(tutorialText.size(), 100u);
        home = fs::current_path();
        fs::current_path(folder);

        ASSERT_TRUE(game.HasContext());
        testing::internal::CaptureStdout();
        game.Start(7);
        world = &game.GetWorld();
        events = world->GetSystem<EventManager>();
        entities = world->GetSystem<EntityManager>();
        scenes = world->GetSystem<SceneManager>();
        overworld = world->GetSystem<OverworldSystem>();
        events->Publish(EventManager::New<::EVENT::ChangeScene>(kOverWorld, false, false));
        game.Step(1);
        testing::internal::GetCapturedStdout();
        events->Subscribe(&announcements, &Announcements::OnScene);
        events->Subscribe(&announcements, &Announcements::OnGame);
    }
    void TearDown() override
    {
        if (!home.empty())
            fs::current_path(home);
        fs::remove_all(folder);
    }

    // The tutorial's scene file replaced by another.
    fs::path TutorialFile() const { return folder / "Resources" / "Scenes" / "Tutorial2.scene"; }
    void ReplaceTutorial(const std::function<void(const fs::path&)>& make) const
    {
        fs::remove_all(TutorialFile());
        make(TutorialFile());
    }

    void Press(const char* button)
    {
        events->Publish(EventManager::New<KV::EVENT::OnButtonPressEvent>(button, world));
    }

    std::vector<std::string> WidgetNames() const
    {
        std::vector<std::string> names;
        for (const Entity e : entities->GetAllEntities())
            if (entities->HasComponent<GuiWidget>(e))
                names.push_back(entities->GetComponent<GuiWidget>(e).name);
        return names;
    }
    long Cameras() const
    {
        const std::vector<Entity> all = entities->GetAllEntities();
        return std::count_if(all.begin(), all.end(), [&](Entity e) { return entities->HasComponent<Camera>(e); });
    }

    fs::path folder;
    fs::path home;
    std::string tutorialText;
    LevelGame game;
    WorldCore* world = nullptr;
    EventManager* events = nullptr;
    EntityManager* entities = nullptr;
    SceneManager* scenes = nullptr;
    OverworldSystem* overworld = nullptr;
    Announcements announcements;
};

TEST_F(UnloadableLevel, LeadsBackToAnOverworldThatAnswersAndPlaysNothing)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* line; // what the scene's one line says of it
    };
    const std::string text = tutorialText;
    const Case cases[] = {
        {"unreadable", [](const fs::path& p) { fs::create_symlink("/proc/self/mem", p); }, "\" cannot be read"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "\" is a folder, not a file"},
        {"truncated", [&](const fs::path& p) { std::ofstream(p) << text.substr(0, text.size() / 2); },
         "\" is not valid JSON"},
        {"not JSON", [](const fs::path& p) { std::ofstream(p) << "Tutorial, second version"; },
         "\" is not valid JSON"},
        // JSON, but no scene: the reader would take no entity from it.
        {"an empty object", [](const fs::path& p) { std::ofstream(p) << "{}"; }, "\" holds no scene"},
        {"\"Archetypes\" misspelt",
         [&](const fs::path& p) {
             std::string misspelt = text;
             misspelt.replace(misspelt.find("\"Archetypes\""), 12, "\"Archetype\"");
             std::ofstream(p) << misspelt;
         },
         "\" holds no scene"},
        {"\"Archetypes\" that is no array",
         [](const fs::path& p) {
             std::ofstream(p) << R"({"Background Music": "NULL", "SharedComponent": [], "Archetypes": 7})";
         },
         "\" holds no scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplaceTutorial(c.make);
        announcements.log.clear();
        SetTimeScale(1.0);

        testing::internal::CaptureStdout();
        Press("Tutorial");
        // Two seconds of the game: time for a wave to be launched and found beaten.
        game.Step(120);
        const std::string printed = testing::internal::GetCapturedStdout();

        const std::string levelLine = std::string("Scene \"Resources\\Scenes\\Tutorial2.scene") + c.line;
        const std::string back = std::string("Chanage scene : ") + kOverWorld + "\n";
        EXPECT_NE(printed.find(levelLine), std::string::npos) << printed;
        EXPECT_LT(printed.find(levelLine), printed.find(back)) << printed;
        for (const char* played : {"Launch Wave", "All enemy dieded", "no camera"})
            EXPECT_EQ(printed.find(played), std::string::npos) << played << " in:\n" << printed;

        // Nothing announced a level; the overworld was loaded and announced.
        EXPECT_EQ(announcements.log, std::vector<std::string>{std::string("SceneEvent ") + kOverWorld});
        EXPECT_EQ(scenes->GetCurrentScene(), kOverWorld);
        EXPECT_FALSE(scenes->IsInGame());
        EXPECT_EQ(Cameras(), 1);
        const std::vector<std::string> widgets = WidgetNames();
        EXPECT_NE(std::find(widgets.begin(), widgets.end(), OverworldSystem::kMenuButton), widgets.end());
        EXPECT_NE(std::find(widgets.begin(), widgets.end(), "Tutorial"), widgets.end());
        EXPECT_EQ(overworld->GetNodeEntities().size(), 1u);

        // No level system runs on what it would take for a level.
        EXPECT_FALSE(world->GetSystem<WaveSystem>()->IsActive());
        EXPECT_EQ(world->GetSystem<TutorialSystem>()->GetStep(), 0);
        EXPECT_FALSE(world->GetSystem<TutorialStateSystem>()->IsEnabled());
        EXPECT_TRUE(world->GetSystem<BoardSystem>()->IsEnabled());
        EXPECT_DOUBLE_EQ(GetTimeScale(), 1.0);
        // Leaving the window opens no pause menu over the overworld.
        GameWorld::OnWindowActivate(game.GetWindow().GetHandle(), platform::WM_ACTIVATE, platform::WA_INACTIVE, 0);
        EXPECT_FALSE(world->GetSystem<PauseMenuSystem>()->menuOpen);
        GameWorld::OnWindowActivate(game.GetWindow().GetHandle(), platform::WM_ACTIVATE, 1, 0);
    }

    // The overworld answers: with its file whole again, the node enters the level.
    ReplaceTutorial([&](const fs::path& p) { std::ofstream(p) << tutorialText; });
    announcements.log.clear();
    testing::internal::CaptureStdout();
    Press("Tutorial");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(scenes->GetCurrentScene(), kTutorial2);
    EXPECT_TRUE(scenes->IsInGame());
    EXPECT_EQ(announcements.log, (std::vector<std::string>{std::string("SceneEvent ") + kTutorial2,
                                                           std::string("GameScene ") + kTutorial2}));
}

} // namespace
