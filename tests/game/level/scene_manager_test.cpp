// The scene manager driven by published requests: which requests it accepts,
// what it prints, the back target, the in-game flag, the order in which other
// handlers see the old and the new world, and the reload after fadeDone.
#include "LevelWorld.h"

#include "game/events/ChangeScene.h"
#include "game/events/SceneEvent.h"
#include "game/events/fadeDone.h"
#include "game/level/BlackScreenFadeSystem.h"
#include "game/level/SceneManager.h"

#include "kv/core/GameClock.h"
#include "kv/ecs/EventManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr const char* kMainMenu = "Resources\\Scenes\\MainMenu.scene";
constexpr const char* kOverWorld = "Resources\\Scenes\\OverWorld.scene";
constexpr const char* kHowToPlay = "Resources\\Scenes\\HowToPlayScreen.scene";
constexpr const char* kLevel1 = "Resources\\Scenes\\Level1.scene";
constexpr const char* kMissing = "Resources\\Scenes\\NoSuchScene.scene";

// Records what a ChangeScene handler sees of the world, and every SceneEvent.
struct Observer {
    void OnChange(::EVENT::ChangeScene*) { log.push_back(std::string(tag) + (entities->IsAlive(marker) ? ":old" : ":new")); }
    void OnScene(SceneEvent* event) { log.push_back("SceneEvent " + event->scenePath); }
    const char* tag = "";
    EntityManager* entities = nullptr;
    Entity marker;
    std::vector<std::string>& log;
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = MakeLevelWorld();
        entities = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
        world->AddSystem<BlackScreenFadeSystem>();
        scenes = world->AddSystem<SceneManager>();
    }
    // Publishes the request; returns what was printed.
    std::string Request(const std::string& path, bool inGame = false, bool showLoading = false)
    {
        testing::internal::CaptureStdout();
        events->Publish(EventManager::New<::EVENT::ChangeScene>(path, inGame, showLoading));
        return testing::internal::GetCapturedStdout();
    }

    std::unique_ptr<WorldCore> world;
    EntityManager* entities = nullptr;
    EventManager* events = nullptr;
    SceneManager* scenes = nullptr;
};

TEST_F(SceneManagerTest, AcceptsEveryNewPathAndIgnoresTheCurrentOneWhateverItsFlags)
{
    std::vector<std::string> log;
    Observer observer{"", entities, {}, log};
    events->Subscribe(&observer, &Observer::OnScene);
    EXPECT_EQ(scenes->GetCurrentScene(), "");

    struct Case {
        const char* path;
        bool inGame;
        bool showLoading;
        bool accepted;
        bool inGameAfter;
    };
    const Case cases[] = {
        {kMainMenu, false, false, true, false},  // the start-up's own load does not count
        {kMainMenu, true, true, false, false},   // same path, other flags: ignored
        {kLevel1, true, false, true, true},
        {kLevel1, false, false, false, true},
        {kMissing, false, false, true, false},   // a failed load still prints and announces
        {kOverWorld, false, true, true, false},  // behind the loading screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log.clear();
        const std::string printed = Request(c.path, c.inGame, c.showLoading);
        if (c.accepted) {
            EXPECT_NE(printed.find(std::string("Chanage scene : ") + c.path + "\n"), std::string::npos) << printed;
            EXPECT_EQ(log, std::vector<std::string>{std::string("SceneEvent ") + c.path});
        } else {
            EXPECT_TRUE(printed.empty()) << printed;
            EXPECT_TRUE(log.empty());
        }
        EXPECT_EQ(scenes->GetCurrentScene(), c.path);
        EXPECT_EQ(scenes->IsInGame(), c.inGameAfter);
    }
    // The loading screen's temporary entities are gone with the load: what is
    // left is the last scene's own.
    const std::uint32_t left = entities->GetAliveCount();
    world->Clear();
    world->LoadScene(kOverWorld);
    EXPECT_EQ(left, entities->GetAliveCount());
    scenes->SetInGame(true);
    EXPECT_TRUE(scenes->IsInGame());
}

TEST_F(SceneManagerTest, BackTargetFollowsTheLastMainMenuOrOverworldVisit)
{
    EXPECT_EQ(scenes->GetBackTarget(), kMainMenu);
    const std::pair<const char*, const char*> steps[] = {
        {kOverWorld, kOverWorld}, {kLevel1, kOverWorld}, {kOverWorld, kOverWorld}, // ignored repeat
        {kMainMenu, kMainMenu},   {kHowToPlay, kMainMenu}, {kOverWorld, kOverWorld},
    };
    for (const auto& [path, back] : steps) {
        Request(path);
        EXPECT_EQ(scenes->GetBackTarget(), back) << path;
    }
}

TEST_F(SceneManagerTest, HandlersBeforeItSeeTheOldWorldAndHandlersAfterItTheNew)
{
    std::vector<std::string> log;
    const Entity marker = entities->CreateEntity<Transform>(Transform());
    // Subscription order decides: one handler before the scene manager is
    // impossible to add here, so build a fresh world with it first.
    auto ordered = MakeLevelWorld();
    EntityManager* orderedEntities = ordered->GetSystem<EntityManager>();
    EventManager* orderedEvents = ordered->GetSystem<EventManager>();
    const Entity orderedMarker = orderedEntities->CreateEntity<Transform>(Transform());
    Observer before{"before", orderedEntities, orderedMarker, log};
    Observer after{"after", orderedEntities, orderedMarker, log};
    orderedEvents->Subscribe(&before, &Observer::OnChange);
    ordered->AddSystem<SceneManager>();
    orderedEvents->Subscribe(&after, &Observer::OnChange);
    orderedEvents->Subscribe(&before, &Observer::OnScene);

    SetTimeScale(0.0);
    testing::internal::CaptureStdout();
    orderedEvents->Publish(EventManager::New<::EVENT::ChangeScene>(kMissing, false, false));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, (std::vector<std::string>{"before:old", std::string("SceneEvent ") + kMissing, "after:new"}));
    EXPECT_DOUBLE_EQ(GetTimeScale(), 1.0);
    EXPECT_TRUE(entities->IsAlive(marker)); // the other world is untouched
}

// Writes down the requests a handler sees, and every SceneEvent.
struct RequestLog {
    void OnChange(::EVENT::ChangeScene* event)
    {
        log.push_back(std::string(tag) + " " + event->scenePath + (event->inGame ? " inGame" : ""));
    }
    void OnScene(SceneEvent* event) { log.push_back("SceneEvent " + event->scenePath); }
    const char* tag = "";
    std::vector<std::string>& log;
};

TEST_F(SceneManagerTest, ALevelThatCannotBeLoadedIsNotAnnouncedAndLeadsBackToTheOverworld)
{
    // Handlers on both sides of the scene manager, as the game's systems are.
    std::vector<std::string> log;
    auto ordered = MakeLevelWorld();
    EventManager* orderedEvents = ordered->GetSystem<EventManager>();
    RequestLog before{"before", log};
    RequestLog after{"after", log};
    orderedEvents->Subscribe(&before, &RequestLog::OnChange);
    orderedEvents->Subscribe(&before, &RequestLog::OnScene);
    SceneManager* orderedScenes = ordered->AddSystem<SceneManager>();
    orderedEvents->Subscribe(&after, &RequestLog::OnChange);

    // A level file that is missing, or JSON that holds no scene.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tessaril_scene_manager_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Level {
        std::string path;
        const char* text; // written to the path when not null
        const char* fault;
    };
    const Level levels[] = {
        {kMissing, nullptr, "does not exist"},
        {(folder / "Empty.scene").string(), "{}", "holds no scene"},
        {(folder / "NoArray.scene").string(), R"({"Background Music": "NULL", "SharedComponent": [], "Archetypes": {}})",
         "holds no scene"},
    };
    for (const Level& level : levels) {
        if (level.text)
            std::ofstream(level.path) << level.text;
        for (const bool loading : {false, true}) {
            SCOPED_TRACE(level.path + (loading ? ", behind the loading screen" : ", directly"));
            log.clear();
            testing::internal::CaptureStdout();
            orderedEvents->Publish(EventManager::New<::EVENT::ChangeScene>(kMainMenu, false, false));
            testing::internal::GetCapturedStdout();
            log.clear();
            testing::internal::CaptureStdout();
            orderedEvents->Publish(EventManager::New<::EVENT::ChangeScene>(level.path, true, loading));
            const std::string printed = testing::internal::GetCapturedStdout();
            // The level's own line, then the overworld's change; handlers after
            // the scene manager never see the level requested.
            EXPECT_EQ(log, (std::vector<std::string>{"before " + level.path + " inGame",
                                                     std::string("before ") + kOverWorld,
                                                     std::string("SceneEvent ") + kOverWorld,
                                                     std::string("after ") + kOverWorld,
                                                     std::string("after ") + kOverWorld}));
            const std::string levelLine = "Scene \"" + level.path + "\" " + level.fault + "; nothing was loaded\n";
            const std::string overworldLine = std::string("Chanage scene : ") + kOverWorld + "\n";
            EXPECT_NE(printed.find(levelLine), std::string::npos) << printed;
            EXPECT_LT(printed.find(levelLine), printed.find(overworldLine)) << printed;
            EXPECT_EQ(orderedScenes->GetCurrentScene(), kOverWorld);
            EXPECT_FALSE(orderedScenes->IsInGame());
            EXPECT_EQ(orderedScenes->GetBackTarget(), kOverWorld);
            // The overworld's scene is what the world now holds: its camera among it.
            EntityManager& orderedEntities = *ordered->GetSystem<EntityManager>();
            const std::vector<Entity> shown = orderedEntities.GetAllEntities();
            EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                                    [&](Entity e) { return orderedEntities.HasComponent<Camera>(e); }),
                      1);
        }
    }
    std::filesystem::remove_all(folder);

    // The overworld itself unloadable (a non-level request) goes no further:
    // one line, an empty world, and it is announced as any scene is.
    log.clear();
    testing::internal::CaptureStdout();
    orderedEvents->Publish(EventManager::New<::EVENT::ChangeScene>(kMissing, false, false));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, (std::vector<std::string>{std::string("before ") + kMissing, std::string("SceneEvent ") + kMissing,
                                             std::string("after ") + kMissing}));
    EXPECT_EQ(orderedScenes->GetCurrentScene(), kMissing);
}

TEST_F(SceneManagerTest, FadeDoneReloadsTheCurrentSceneFadesInAndAnnouncesWithoutPrinting)
{
    std::vector<std::string> log;
    Observer observer{"", entities, {}, log};
    events->Subscribe(&observer, &Observer::OnScene);
    Request(kMissing);
    log.clear();
    entities->CreateEntity<Transform>(Transform());

    testing::internal::CaptureStdout();
    events->Publish(EventManager::New<fadeDone>());
    // Only the missing file's own diagnostic: the reload prints no line of its own.
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Chanage scene"), std::string::npos);
    EXPECT_EQ(log, std::vector<std::string>{std::string("SceneEvent ") + kMissing});
    // The old entity went with the reload; the one left is the fade-in panel.
    const auto& panels = world->GetSystem<BlackScreenFadeSystem>()->GetFromBlackPanels();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(entities->GetAliveCount(), 1u);
    EXPECT_FLOAT_EQ(entities->GetComponent<GuiWidget>(panels.front()).alpha, 1.0f);
}

} // namespace
