// The overworld's system in a bare world: what each chapter progress builds,
// the test keys, the level entry and its order of events, and the map's ids
// across scene changes and world clears.
#include "game/level/LevelWorld.h"

#include "game/events/ChangeScene.h"
#include "game/events/GameScene.h"
#include "game/events/SceneEvent.h"
#include "game/level/BlackScreenFadeSystem.h"
#include "game/level/SceneManager.h"
#include "game/menus/HTPMenuSystem.h"
#include "game/menus/OverworldSystem.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/app/Input.h"
#include "kv/audio/AudioEvents.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EventManager.h"
#include "kv/gui/ButtonEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

// The three paths are the exact strings the tests publish and compare against the scene manager's
// current scene and the recorder's log lines, backslashes included.
constexpr const char* kOverWorld = "Resources\\Scenes\\OverWorld.scene";
constexpr const char* kMainMenu = "Resources\\Scenes\\MainMenu.scene";
constexpr const char* kHowToPlay = "Resources\\Scenes\\HowToPlayScreen.scene";

// Writes down every event a level entry involves, in the order they arrive.
struct Recorder {
    // A sound raised with an entity gets a tag, so a positional sound and a plain one log
    // differently; the level entry expects "SFX MissionStart" untagged.
    void OnSFX(KV::EVENT::SFXPlayEvent* e)
    {
        log.push_back("SFX " + e->name + (e->entity == InvalidEntity ? "" : " (with an entity)"));
    }
    void OnSong(KV::EVENT::SongPlayEvent* e) { log.push_back("Song " + e->name); }
    // The flags follow the path in a fixed order, so a level request logs as "ChangeScene <path>
    // inGame" and one with the loading screen ends in " loading".
    void OnChange(::EVENT::ChangeScene* e)
    {
        log.push_back("ChangeScene " + e->scenePath + (e->inGame ? " inGame" : "") +
                      (e->showLoading ? " loading" : ""));
    }
    void OnScene(SceneEvent* e) { log.push_back("SceneEvent " + e->scenePath); }
    void OnGame(::EVENT::GameScene* e) { log.push_back("GameScene " + e->scenePath); }
    // The recorder logs requests before their effects only if it subscribes before the systems
    // that answer them, which is why LevelEntryTest calls this before adding the scene manager.
    void SubscribeTo(EventManager& events)
    {
        events.Subscribe(this, &Recorder::OnSFX);
        events.Subscribe(this, &Recorder::OnSong);
        events.Subscribe(this, &Recorder::OnChange);
        events.Subscribe(this, &Recorder::OnScene);
        events.Subscribe(this, &Recorder::OnGame);
    }
    // One line per event in arrival order; tests either compare it whole or clear it just before
    // the action they check.
    std::vector<std::string> log;
};

class OverworldTest : public ::testing::Test {
protected:
    // Releasing both test keys before the world exists keeps a key left down by an earlier test
    // from counting as a press in the first update.
    void SetUp() override
    {
        ReleaseKey(OverworldSystem::kKeyAllChapters);
        ReleaseKey(OverworldSystem::kKeyNextChapter);
        // The overworld system is added after the entity and event managers are fetched, and those
        // pointers stay valid as long as the world does.
        world = MakeLevelWorld();
        entities = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
        overworld = world->AddSystem<OverworldSystem>();
    }
    // Releasing again here covers a test that stops at a failed assertion while a key is still
    // down.
    void TearDown() override
    {
        ReleaseKey(OverworldSystem::kKeyAllChapters);
        ReleaseKey(OverworldSystem::kKeyNextChapter);
    }
    // Both flags false is the menu-to-overworld case; the level-entry tests publish their own
    // requests when they need other flags.
    void Publish(const char* path) { events->Publish(EventManager::New<::EVENT::ChangeScene>(path, false, false)); }
    void Press(const char* button)
    {
        // Buttons are told apart by exact name only; the main-menu test shows that a wrong case or
        // a trailing space is ignored.
        events->Publish(EventManager::New<KV::EVENT::OnButtonPressEvent>(button, world.get()));
    }
    // Textures come back in the order the system keeps its image entities, so comparing with a
    // case's list checks order as well as content.
    std::vector<std::string> Pictures() const
    {
        std::vector<std::string> textures;
        for (const Entity e : overworld->GetMapImageEntities())
            textures.push_back(entities->GetComponent<Renderer>(e).texture);
        return textures;
    }
    // Widget names in the system's node order, compared the same way as Pictures.
    std::vector<std::string> Nodes() const
    {
        std::vector<std::string> names;
        for (const Entity e : overworld->GetNodeEntities())
            names.push_back(entities->GetComponent<GuiWidget>(e).name);
        return names;
    }

    std::unique_ptr<WorldCore> world;
    EntityManager* entities = nullptr;
    EventManager* events = nullptr;
    OverworldSystem* overworld = nullptr;
};

TEST_F(OverworldTest, EachProgressBuildsItsPicturesAndNodes)
{
    struct Case {
        std::int32_t progress;
        std::vector<std::string> pictures;
        std::vector<std::string> nodes;
    };
    // Progress 1 to 3 shows the current chapter's picture, then the later chapters as locked, and
    // one node for that chapter; 4 shows the completed picture and all three nodes; 0 and 5 build
    // nothing.
    const std::vector<Case> cases = {
        {1,
         {"Resources\\UI\\Chapter1Current.png", "Resources\\UI\\Chapter2Locked.png",
          "Resources\\UI\\Chapter3Locked.png"},
         {"Tutorial"}},
        {2, {"Resources\\UI\\Chapter2Current.png", "Resources\\UI\\Chapter3Locked.png"}, {"Level1"}},
        {3, {"Resources\\UI\\Chapter3Current.png"}, {"Level2"}},
        {4, {"Resources\\Textures\\Background\\OverworldComplete.png"}, {"Tutorial", "Level1", "Level2"}},
        {0, {}, {}},
        {5, {}, {}},
    };
    // A fresh system starts at the first chapter.
    EXPECT_EQ(overworld->GetProgress(), 1);
    // Holds the previous case's pictures, which must still be on screen right after the next
    // publish.
    std::vector<std::string> shown;
    for (const Case& c : cases) {
        SCOPED_TRACE("progress " + std::to_string(c.progress));
        overworld->SetProgress(c.progress);
        Publish(kOverWorld);
        // The handler only asks for a rebuild, so until the next UpdateStep the previous case's
        // map stays as it was.
        EXPECT_EQ(Pictures(), shown) << "built in the update, not in the handler";
        world->UpdateStep();
        shown = c.pictures;
        EXPECT_EQ(Pictures(), c.pictures);
        EXPECT_EQ(Nodes(), c.nodes);
        // The bare world holds nothing else, so any entity left from the last build would raise
        // the count; after case 1, case 2 must give 2 pictures plus 1 node, which is 3 and not 3
        // plus the earlier 4.
        EXPECT_EQ(entities->GetAliveCount(), c.pictures.size() + c.nodes.size()) << "the last map is gone";
        for (const Entity e : overworld->GetMapImageEntities()) {
            const Transform t = entities->GetComponent<Transform>(e);
            // The pictures lie at z -0.95, behind the nodes at -0.9, and fill the 1920 by 1080
            // screen.
            EXPECT_EQ(t.position.z, -0.95f);
            EXPECT_EQ(t.scale.x, 1920.0f);
            EXPECT_EQ(t.scale.y, 1080.0f);
            EXPECT_TRUE(entities->GetComponent<Renderer>(e).enabled);
        }
        for (const Entity e : overworld->GetNodeEntities()) {
            const GuiWidget widget = entities->GetComponent<GuiWidget>(e);
            const Transform t = entities->GetComponent<Transform>(e);
            EXPECT_STREQ(widget.normal, "Resources\\UI\\Node.png");
            EXPECT_STREQ(widget.active, "Resources\\UI\\Node.png");
            EXPECT_STREQ(widget.hover, "Resources\\UI\\NodeActive.png");
            EXPECT_TRUE(widget.enabled);
            EXPECT_TRUE(entities->HasComponent<GuiButton>(e));
            EXPECT_FALSE(entities->HasComponent<Renderer>(e)) << "the GUI system draws the nodes";
            // The node's expected x and y are looked up in kNodes by its widget name.
            for (const auto& node : OverworldSystem::kNodes)
                if (std::string(node.name) == widget.name) {
                    EXPECT_EQ(t.position.x, node.x);
                    EXPECT_EQ(t.position.y, node.y);
                }
            EXPECT_EQ(t.position.z, -0.9f);
            EXPECT_EQ(t.scale.x, 256.0f);
        }
        world->UpdateStep();
        EXPECT_EQ(entities->GetAliveCount(), c.pictures.size() + c.nodes.size()) << "built once per entry";
    }
    // Leaving for another scene removes the map while the old scene is there.
    Publish(kMainMenu);
    // Unlike an overworld entry, leaving removes the map at once in the handler, with no update in
    // between.
    EXPECT_TRUE(Pictures().empty());
    EXPECT_EQ(entities->GetAliveCount(), 0u);
}

TEST_F(OverworldTest, AdvanceProgressStopsAtTheLastChapterAndSetProgressDoesNotCheck)
{
    // Each pair is the progress set and the progress after one advance: below 4 it goes up by one,
    // even from -3 to -2, while 4 and anything above it, such as an unchecked 9, stays.
    const std::pair<std::int32_t, std::int32_t> steps[] = {{1, 2}, {2, 3}, {3, 4}, {4, 4}, {-3, -2}, {9, 9}};
    for (const auto& [from, to] : steps) {
        overworld->SetProgress(from);
        overworld->AdvanceProgress();
        EXPECT_EQ(overworld->GetProgress(), to) << from;
    }
}

// The keys work in any scene and act on their press, not while held.
TEST_F(OverworldTest, KeypadNineStepsOnAPressAndKeypadTwoOpensEveryChapter)
{
    // This entity was not made by the overworld; it stands for a scene's content and must survive
    // every rebuild the keys cause.
    const Entity sceneEntity = entities->CreateEntity<Transform>(Transform()); // the main menu, say
    PressKey(OverworldSystem::kKeyNextChapter);
    world->UpdateStep();
    EXPECT_EQ(overworld->GetProgress(), 2);
    EXPECT_EQ(Nodes(), std::vector<std::string>{"Level1"});
    // A key acts only in the update where it goes down, so a second update with it still held
    // changes nothing.
    world->UpdateStep(); // still held
    EXPECT_EQ(overworld->GetProgress(), 2);
    ReleaseKey(OverworldSystem::kKeyNextChapter);
    // This update with the key up lets the next press count as a new one.
    world->UpdateStep();
    PressKey(OverworldSystem::kKeyNextChapter);
    world->UpdateStep();
    EXPECT_EQ(overworld->GetProgress(), 3);
    EXPECT_EQ(Nodes(), std::vector<std::string>{"Level2"});
    ReleaseKey(OverworldSystem::kKeyNextChapter);

    overworld->SetProgress(1);
    // Keypad two goes from 1 straight to 4 and builds all three nodes in one update.
    PressKey(OverworldSystem::kKeyAllChapters);
    world->UpdateStep();
    EXPECT_EQ(overworld->GetProgress(), 4);
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"Tutorial", "Level1", "Level2"}));
    ReleaseKey(OverworldSystem::kKeyAllChapters);
    world->UpdateStep();

    // Nine at the last chapter builds again without changing it; both keys in
    // one update end at the last chapter too.
    const Entity oldNode = overworld->GetNodeEntities().front();
    PressKey(OverworldSystem::kKeyNextChapter);
    world->UpdateStep();
    EXPECT_EQ(overworld->GetProgress(), 4);
    // The first node of the earlier build is gone, which shows that the map was built again even
    // though the progress stayed at 4.
    EXPECT_FALSE(entities->IsAlive(oldNode));
    EXPECT_EQ(Nodes().size(), 3u);
    ReleaseKey(OverworldSystem::kKeyNextChapter);
    world->UpdateStep();
    overworld->SetProgress(2);
    // From 2 the result is 4 in either order: next then all gives 3 then 4, and all then next
    // gives 4 then stays at 4.
    PressKey(OverworldSystem::kKeyAllChapters);
    PressKey(OverworldSystem::kKeyNextChapter);
    world->UpdateStep();
    EXPECT_EQ(overworld->GetProgress(), 4);
    EXPECT_TRUE(entities->IsAlive(sceneEntity));
}

// The main menu's preload clears the world without a scene change: ids of the
// map built there by the test keys must not survive into the overworld, where
// the same slots belong to the new scene's entities.
TEST_F(OverworldTest, AWorldClearForgetsTheMapSoTheNextBuildRemovesNothingOfTheNewScene)
{
    PressKey(OverworldSystem::kKeyAllChapters);
    world->UpdateStep();
    ReleaseKey(OverworldSystem::kKeyAllChapters);
    ASSERT_EQ(Nodes().size(), 3u);
    // Clear removes every entity without any scene event, so the system must drop its id lists at
    // that point.
    world->Clear();
    EXPECT_TRUE(overworld->GetNodeEntities().empty());
    EXPECT_TRUE(overworld->GetMapImageEntities().empty());

    Publish(kOverWorld);
    std::vector<Entity> scene;
    // The eight new entities can take the slots that Clear freed, possibly with the old map's ids;
    // a build that still removed those ids would kill them.
    for (int i = 0; i < 8; ++i)
        scene.push_back(entities->CreateEntity<Transform>(Transform()));
    world->UpdateStep();
    for (const Entity e : scene)
        EXPECT_TRUE(entities->IsAlive(e));
    EXPECT_EQ(Nodes().size(), 3u);
}

TEST_F(OverworldTest, OWMMenuAsksForTheMainMenuWithoutSoundOrFade)
{
    Recorder recorder;
    recorder.SubscribeTo(*events);
    Press("OWMMenu");
    EXPECT_EQ(recorder.log, std::vector<std::string>{std::string("ChangeScene ") + kMainMenu});
    // Wrong case, a trailing space, a name not in kNodes and another menu's button; none of them
    // may publish anything.
    for (const char* other : {"owmmenu", "Tutorial ", "Level3", "HTPBack"})
        Press(other);
    EXPECT_EQ(recorder.log.size(), 1u);
    // Unlike a level entry, going to the main menu adds no fade system.
    EXPECT_EQ(world->GetSystem<BlackScreenFadeSystem>(), nullptr);
}

// A level entry in a world with the scene manager: the map goes before the old
// world does, the level is loaded in game, announced, and fades in from black.
class LevelEntryTest : public OverworldTest {
protected:
    void SetUp() override
    {
        OverworldTest::SetUp();
        // Before the scene manager: requests are seen before their load.
        recorder.SubscribeTo(*events);
        // The scene manager subscribes after the recorder, so each request is logged before the
        // SceneEvent and GameScene it leads to.
        scenes = world->AddSystem<SceneManager>();
    }
    SceneManager* scenes = nullptr;
    Recorder recorder;
};

TEST_F(LevelEntryTest, EachNodeEntersItsLevelInThisOrder)
{
    for (const auto& node : OverworldSystem::kNodes) {
        SCOPED_TRACE(node.name);
        // Scene loading prints to stdout; it is captured to keep it out of the test output and
        // then thrown away.
        testing::internal::CaptureStdout();
        Publish(kOverWorld);
        testing::internal::GetCapturedStdout();
        // Set after the publish but before the update, so the build that the update runs shows all
        // three nodes.
        overworld->SetProgress(4);
        world->UpdateStep();
        ASSERT_EQ(Nodes().size(), 3u);
        recorder.log.clear();
        // The time scale is zeroed so that the later check proves that entering a level sets it
        // back to 1.
        SetTimeScale(0.0);

        testing::internal::CaptureStdout();
        Press(node.name);
        testing::internal::GetCapturedStdout();
        const std::string path = node.scene;
        // All five events arrive during Press: the sound and song, then the in-game request, then
        // the scene manager's two announcements for the same path.
        EXPECT_EQ(recorder.log, (std::vector<std::string>{"SFX MissionStart", "Song NormalBattleBGM",
                                                          "ChangeScene " + path + " inGame", "SceneEvent " + path,
                                                          "GameScene " + path}));
        EXPECT_EQ(scenes->GetCurrentScene(), path);
        EXPECT_TRUE(scenes->IsInGame());
        EXPECT_EQ(GetTimeScale(), 1.0);
        // The node ids are already dropped when Press returns, before any update.
        EXPECT_TRUE(overworld->GetNodeEntities().empty());
        EXPECT_NE(world->GetSystem<PauseMenuSystem>(), nullptr);
        // The fade from black starts over the new scene.
        const auto* fade = world->GetSystem<BlackScreenFadeSystem>();
        ASSERT_NE(fade, nullptr);
        ASSERT_EQ(fade->GetFromBlackPanels().size(), 1u);
        // There is exactly one from-black panel and it starts fully opaque.
        EXPECT_EQ(entities->GetComponent<GuiWidget>(fade->GetFromBlackPanels().front()).alpha, 1.0f);
        world->UpdateStep();
        // One more update runs the new scene and the fade before progress is checked.
        EXPECT_EQ(overworld->GetProgress(), 4) << "entering a level changes no progress";
    }
}

// Back from a level to the overworld (with or without the loading screen),
// the map is built over the new scene and removes none of its entities.
TEST_F(LevelEntryTest, ComingBackBuildsTheMapOverTheLoadedOverworld)
{
    for (const bool loading : {false, true}) {
        SCOPED_TRACE(loading ? "with the loading screen" : "directly");
        testing::internal::CaptureStdout();
        // This first publish and update put the overworld up and build its map, so the level entry
        // that follows has a Tutorial node to press.
        events->Publish(EventManager::New<::EVENT::ChangeScene>(kOverWorld, false, loading));
        world->UpdateStep();
        Press("Tutorial");
        // The overworld is requested again straight after entering the tutorial, without an update
        // in between.
        events->Publish(EventManager::New<::EVENT::ChangeScene>(kOverWorld, false, loading));
        testing::internal::GetCapturedStdout();
        // The overworld scene's entities as the scene manager loaded them, taken before the update
        // that builds the map; every one of them must survive that build.
        const std::vector<Entity> loaded = entities->GetAllEntities();
        ASSERT_FALSE(loaded.empty()) << "the overworld scene file is missing";
        world->UpdateStep();
        for (const Entity e : loaded)
            EXPECT_TRUE(entities->IsAlive(e));
        // Progress is still 1 here, so only the Tutorial node is built.
        EXPECT_EQ(Nodes(), std::vector<std::string>{"Tutorial"});
        // Returning with inGame false leaves the scene manager out of game.
        EXPECT_FALSE(scenes->IsInGame());
    }
}

// "HTPBack" leads where the player came from: the main menu at first and
// after it, the overworld after a visit there that did not pass the menu.
TEST_F(LevelEntryTest, HTPBackFollowsTheSceneManagersBackTarget)
{
    // The how-to-play system is the one that answers HTPBack.
    world->AddSystem<HTPMenuSystem>();
    struct Step {
        const char* before; // a scene shown first, or none
        const char* back;   // where HTPBack leads
    };
    // The steps run in order and depend on one another, because the back target carries over: the
    // third step shows How To Play with no scene in between and still goes back to the overworld
    // set by the second, and only a visit to the main menu sets it back.
    const Step steps[] = {
        {nullptr, kMainMenu}, {kOverWorld, kOverWorld}, {kHowToPlay, kOverWorld},
        {kMainMenu, kMainMenu}, {kHowToPlay, kMainMenu},
    };
    testing::internal::CaptureStdout();
    for (const Step& step : steps) {
        if (step.before)
            Publish(step.before);
        Publish(kHowToPlay);
        recorder.log.clear();
        Press("HTPBack");
        EXPECT_EQ(scenes->GetCurrentScene(), step.back) << (step.before ? step.before : "start");
        // After the clear, the first logged event is the scene request itself.
        EXPECT_EQ(recorder.log.front(), std::string("ChangeScene ") + step.back);
        // Going back plays no sound at all.
        EXPECT_EQ(std::count_if(recorder.log.begin(), recorder.log.end(),
                                [](const std::string& line) { return line.starts_with("SFX"); }),
                  0);
    }
    recorder.log.clear();
    // The pause menu's own back button name and a lowercase variant; neither of them leads
    // anywhere.
    Press("PHTPBack");
    Press("htpback");
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(recorder.log.empty());
}

} // namespace
