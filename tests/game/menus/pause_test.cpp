// The pause state, the pause menu and its three pages in a world with the
// engine's drawing and GUI systems and the game's pause systems, over a small
// level-like scene (a camera off the origin and two level widgets, one of them
// switched off). Keys go through the keyboard state, clicks are the GUI
// system's click events, and the sound is mixed by hand, so that whether the
// "Click" or a probe effect is heard tells whether the effects are paused.
#include "kv/render/GLTestContext.h"

#include "game/GameWorld.h"
#include "game/events/ChangeScene.h"
#include "game/events/OnTacticalPauseDisabled.h"
#include "game/events/OnTacticalPauseEnabled.h"
#include "game/events/SetPause.h"
#include "game/events/SetUnPause.h"
#include "game/level/SceneManager.h"
#include "game/menus/BackConfirmation.h"
#include "game/menus/BackToMenuSystem.h"
#include "game/menus/PauseHTPConfirmation.h"
#include "game/menus/PauseHTPMenuSystem.h"
#include "game/menus/PauseMarker.h"
#include "game/menus/PauseMenuSystem.h"
#include "game/menus/PauseOptionConfirmation.h"
#include "game/menus/PauseOptionSystem.h"

#include "kv/app/Input.h"
#include "kv/app/World.h"
#include "kv/audio/AudioSystem.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/editor/ComponentEditorRegistry.h"
#include "kv/gui/ButtonEvents.h"
#include "kv/gui/GUISystem.h"
#include "kv/gui/GuiButton.h"
#include "kv/gui/GuiCheckBox.h"
#include "kv/gui/GuiWidget.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/Renderer.h"
#include "kv/text/Font.h"
#include "kv/text/FontSystem.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformSystem.h"

#include "platform/MessageIds.h"
#include "platform/Window.h"
#include "platform/sound/SoundFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr float kCameraX = 300.0f;
constexpr float kCameraY = -200.0f;

struct Heard {
    int enabled = 0;
    int disabled = 0;
    void OnEnabled(OnTacticalPauseEnabled*) { ++enabled; }
    void OnDisabled(OnTacticalPauseDisabled*) { ++disabled; }
};

struct Requests {
    std::vector<std::string> scenes;
    std::vector<bool> inGame;
    void OnChange(::EVENT::ChangeScene* e)
    {
        scenes.push_back(e->scenePath);
        inGame.push_back(e->inGame);
    }
};

class PauseWorld : public test::GLTest {
protected:
    static void SetUpTestSuite()
    {
        GLTest::SetUpTestSuite();
        ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    }

    void SetUp() override
    {
        GLTest::SetUp();
        SetTimeScale(1.0);
        for (const std::uint64_t key : {PauseMenuSystem::kEscapeKey, PauseMenuSystem::kSpaceKey})
            ReleaseKey(key);
        WriteSine("Click.wav", 1000.0);
        WriteSine("Probe.wav", 700.0);

        world = std::make_unique<World>();
        world->AddSystem<TransformSystem>();
        world->AddSystem<CameraSystem>();
        world->AddSystem<RenderSystem>();
        world->AddSystem<FontSystem>();
        world->AddSystem<GUISystem>();
        audio = world->AddSystem<AudioSystem>(folder.string(), platform::sound::Output::Manual);
        // The game's order: the pause menu, its options page, the scene manager;
        // the other two pages come with the first level entry.
        pause = world->AddSystem<PauseMenuSystem>();
        options = world->AddSystem<PauseOptionSystem>(*window);
        scenes = world->AddSystem<SceneManager>();
        if (withLevelPages)
        {
            world->AddSystem<BackToMenuSystem>();
            world->AddSystem<PauseHTPMenuSystem>();
        }
        entities = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
        events->Subscribe(&heard, &Heard::OnEnabled);
        events->Subscribe(&heard, &Heard::OnDisabled);
        events->Subscribe(&requests, &Requests::OnChange);

        BuildScene();
    }

    // The level-like scene: a camera off the origin, a level button, one that
    // is switched off and a widget without a sprite.
    void BuildScene()
    {
        scenes->SetInGame(true);
        camera = entities->CreateEntity(Transform({kCameraX, kCameraY, 0.0f}, {0, 0, 0}, {1, 1, 1}),
                                        Camera({0, 0, 0}, Camera::Orthographic, true, 0, {0, 0, 1, 1}, -1.0f, 1.0f,
                                               90.0f, 1920.0f, 1080.0f));
        levelButton = entities->CreateEntity(Transform(), Renderer(), GuiWidget("HUDButton", "", "", "", 1.0f),
                                             GuiButton());
        GuiWidget off("HUDOff", "", "", "", 1.0f);
        off.enabled = false;
        offButton = entities->CreateEntity(Transform(), Renderer(), off, GuiButton());
        // A widget without a sprite is none of the menu's business.
        GuiWidget bare("Bare", "", "", "", 1.0f);
        bare.enabled = false;
        bareWidget = entities->CreateEntity(Transform(), bare);
    }

    void TearDown() override
    {
        world.reset();
        for (const std::uint64_t key : {PauseMenuSystem::kEscapeKey, PauseMenuSystem::kSpaceKey})
            ReleaseKey(key);
        SetTimeScale(1.0);
        GLTest::TearDown();
    }

    void WriteSine(const std::string& name, double hz)
    {
        std::filesystem::create_directories(folder / "Resources/Audio/SFX");
        std::filesystem::create_directories(folder / "Resources/Audio/Song");
        std::vector<float> samples(48000);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * double(i) / 48000.0));
        platform::sound::WriteSoundFile((folder / "Resources/Audio/SFX" / name).string(),
                                        platform::sound::SoundFileFormat::Wav, samples, 1, 48000);
    }

    // One step with the key pressed (it stays down until Release).
    void Press(std::uint64_t key)
    {
        PressKey(key);
        world->UpdateStep();
    }
    void Release(std::uint64_t key)
    {
        ReleaseKey(key);
        world->UpdateStep();
    }
    void Tap(std::uint64_t key)
    {
        Press(key);
        Release(key);
    }
    void Click(const char* name) { events->Publish(EventManager::New<KV::EVENT::OnButtonClickEvent>(name, world.get())); }

    // Whatever the effects group let through since the last call, then silence.
    bool SomethingHeard()
    {
        std::vector<float> out(2 * 4800);
        audio->GetSoundSystem().Render(out);
        audio->StopSFX();
        double sum = 0.0;
        for (const float sample : out)
            sum += double(sample) * sample;
        return std::sqrt(sum / double(out.size())) > 0.05;
    }
    // Whether a fresh effect would be heard now: the effects group is running.
    bool EffectsRunning()
    {
        SomethingHeard();
        audio->PlaySFX("Probe");
        return SomethingHeard();
    }

    template <class Tag>
    std::size_t Count()
    {
        EntityQuery query{With<Tag>()};
        entities->RefreshQuery(query);
        return query.GetEntities().size();
    }
    bool Enabled(Entity e) const { return entities->GetComponent<GuiWidget>(e).enabled; }
    std::map<std::string, Transform> MenuByName()
    {
        EntityQuery query{With<PauseMarker>(), With<GuiWidget>()};
        entities->RefreshQuery(query);
        std::map<std::string, Transform> found;
        for (const Entity e : query.GetEntities())
            found[entities->GetComponent<GuiWidget>(e).name] = entities->GetComponent<Transform>(e);
        return found;
    }

    std::unique_ptr<World> world;
    EntityManager* entities = nullptr;
    EventManager* events = nullptr;
    AudioSystem* audio = nullptr;
    PauseMenuSystem* pause = nullptr;
    PauseOptionSystem* options = nullptr;
    SceneManager* scenes = nullptr;
    Entity camera, levelButton, offButton, bareWidget;
    Heard heard;
    Requests requests;
    bool withLevelPages = true;
};

// Escape during a level: the menu over the level at the camera, the level's
// widgets off, the effects paused but not the music, time frozen at once.
TEST_F(PauseWorld, EscapeOpensTheMenuAtTheCameraAndTheNextEscapeClosesIt)
{
    Press(PauseMenuSystem::kEscapeKey);
    EXPECT_TRUE(pause->menuOpen);
    EXPECT_EQ(GetTimeScale(), 0.0);
    EXPECT_EQ(Count<PauseMarker>(), 5u);
    EXPECT_FALSE(Enabled(levelButton));
    EXPECT_FALSE(EffectsRunning());

    const auto menu = MenuByName();
    const struct {
        const char* name;
        float x, z;
    } buttons[] = {{"PResume", -370.0f, 0.011f}, {"PHtp", -130.0f, 0.011f}, {"POtp", 130.0f, 0.011f},
                   {"PB2M", 370.0f, 0.0f}};
    for (const auto& b : buttons)
    {
        ASSERT_TRUE(menu.contains(b.name)) << b.name;
        EXPECT_FLOAT_EQ(menu.at(b.name).position.x, kCameraX + b.x) << b.name;
        EXPECT_FLOAT_EQ(menu.at(b.name).position.y, kCameraY - 5.0f) << b.name;
        EXPECT_FLOAT_EQ(menu.at(b.name).position.z, b.z) << b.name;
        EXPECT_FLOAT_EQ(menu.at(b.name).scale.x, 185.0f) << b.name;
    }

    // Held down, the key does nothing more.
    world->UpdateStep();
    world->UpdateStep();
    EXPECT_TRUE(pause->menuOpen);
    EXPECT_EQ(Count<PauseMarker>(), 5u);

    Release(PauseMenuSystem::kEscapeKey);
    Press(PauseMenuSystem::kEscapeKey);
    EXPECT_FALSE(pause->menuOpen);
    EXPECT_EQ(Count<PauseMarker>(), 0u);
    // Every level widget with a sprite comes back, also the one that was off.
    EXPECT_TRUE(Enabled(levelButton));
    EXPECT_TRUE(Enabled(offButton));
    EXPECT_FALSE(Enabled(bareWidget));
    EXPECT_TRUE(EffectsRunning());
    EXPECT_EQ(GetTimeScale(), 0.0) << "the time scale follows at the next update";
    world->UpdateStep();
    EXPECT_EQ(GetTimeScale(), 1.0);
}

// The keys against the flags: what Escape and Space do in each state.
TEST_F(PauseWorld, KeysAgainstTheFlags)
{
    struct Row {
        const char* what;
        bool inLevel, menu, tactical, request, page;
        std::uint64_t key;
        bool menuAfter, tacticalAfter;
        std::size_t menuEntities;
        double scaleNextUpdate;
    };
    const Row rows[] = {
        {"Escape, level, closed", true, false, false, false, false, 27, true, false, 5, 0.0},
        {"Escape, not a level", false, false, false, false, false, 27, false, false, 0, 1.0},
        {"Escape, page shown", true, true, false, false, true, 27, true, false, 0, 0.0},
        {"Escape, level, tactical pause", true, false, true, false, false, 27, true, true, 5, 0.0},
        {"Space, closed", true, false, false, false, false, 32, false, true, 0, 0.0},
        {"Space, not a level", false, false, false, false, false, 32, false, true, 0, 0.0},
        {"Space, tactical pause", false, false, true, false, false, 32, false, false, 0, 1.0},
        {"Space, menu shown", true, true, false, false, false, 32, true, false, 0, 0.0},
        {"Space, page shown", true, true, false, false, true, 32, true, false, 0, 0.0},
        {"Space, pause request", true, false, false, true, false, 32, false, false, 0, 0.0},
        {"P, level", true, false, false, false, false, 0x50, false, false, 0, 1.0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        scenes->SetInGame(row.inLevel);
        pause->menuOpen = row.menu;
        pause->tacticalPause = row.tactical;
        pause->pauseRequested = row.request;
        pause->pageOpen = row.page;
        const int published = heard.enabled + heard.disabled;
        Tap(row.key);
        EXPECT_EQ(pause->menuOpen, row.menuAfter);
        EXPECT_EQ(pause->tacticalPause, row.tacticalAfter);
        EXPECT_EQ(pause->pageOpen, row.page);
        EXPECT_EQ(pause->pauseRequested, row.request);
        EXPECT_EQ(Count<PauseMarker>(), row.menuEntities);
        EXPECT_EQ(heard.enabled + heard.disabled - published, row.tactical != row.tacticalAfter ? 1 : 0);
        world->UpdateStep();
        EXPECT_EQ(GetTimeScale(), row.scaleNextUpdate);

        // Back to the closed state for the next row.
        world->Clear();
        BuildScene();
    }
    EXPECT_EQ(heard.enabled, 2);
    EXPECT_EQ(heard.disabled, 1);
}

// The page's depths as laid out stay for a camera that sees them; a camera
// that sees less near depth (the scenes' cameras: z -1, near -1, so up to z 0)
// gets the whole page moved back just enough, in the same order.
TEST_F(PauseWorld, DepthsStayInsideTheCamerasClipRange)
{
    struct Row {
        float cameraZ, zNear;
        float backdrop, resume, toOverworld;
    };
    const Row rows[] = {
        {0.0f, -1.0f, 0.01f, 0.011f, 0.0f},
        {-1.0f, -1.0f, -0.002f, -0.001f, -0.012f},
        {-0.5f, -0.5f, -0.002f, -0.001f, -0.012f},
        {-1.0f, -2.0f, 0.01f, 0.011f, 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("camera z " + std::to_string(row.cameraZ) + " near " + std::to_string(row.zNear));
        Camera lens = entities->GetComponent<Camera>(camera);
        lens.ZNear = row.zNear;
        entities->SetComponent(camera, lens);
        entities->SetComponent(camera, Transform({kCameraX, kCameraY, row.cameraZ}, {0, 0, 0}, {1, 1, 1}));
        pause->OpenMenu();
        EntityQuery backdrop{With<PauseMarker>(), Without<GuiWidget>()};
        entities->RefreshQuery(backdrop);
        ASSERT_EQ(backdrop.GetEntities().size(), 1u);
        EXPECT_NEAR(entities->GetComponent<Transform>(backdrop.GetEntities()[0]).position.z, row.backdrop, 1e-6);
        EXPECT_NEAR(MenuByName().at("PResume").position.z, row.resume, 1e-6);
        EXPECT_NEAR(MenuByName().at("PB2M").position.z, row.toOverworld, 1e-6);
        EntityQuery menu{With<PauseMarker>()};
        entities->RefreshQuery(menu);
        for (const Entity e : menu.GetEntities())
            entities->RemoveEntity(e);
    }
}

// Escape and Space in the same update: Escape first; Space only counts when
// Escape closed the menu.
TEST_F(PauseWorld, EscapeAndSpaceTogether)
{
    PressKey(PauseMenuSystem::kSpaceKey);
    Press(PauseMenuSystem::kEscapeKey);
    EXPECT_TRUE(pause->menuOpen);
    EXPECT_FALSE(pause->tacticalPause);
    ReleaseKey(PauseMenuSystem::kSpaceKey);
    Release(PauseMenuSystem::kEscapeKey);

    PressKey(PauseMenuSystem::kSpaceKey);
    Press(PauseMenuSystem::kEscapeKey);
    EXPECT_FALSE(pause->menuOpen);
    EXPECT_TRUE(pause->tacticalPause);
}

// A pause request freezes at once and lasts until one un-pause, however many
// requests came; it does not nest.
TEST_F(PauseWorld, PauseRequestsDoNotNest)
{
    world->UpdateStep();
    events->Publish(EventManager::New<SetPause>());
    EXPECT_EQ(GetTimeScale(), 0.0);
    events->Publish(EventManager::New<SetPause>());
    world->UpdateStep();
    EXPECT_EQ(GetTimeScale(), 0.0);
    events->Publish(EventManager::New<SetUnPause>());
    EXPECT_FALSE(pause->pauseRequested);
    EXPECT_EQ(GetTimeScale(), 0.0) << "the time scale follows at the next update";
    world->UpdateStep();
    EXPECT_EQ(GetTimeScale(), 1.0);
}

// A held pause is apart from the pause requests: they neither end it nor are
// ended by it, and time stands still while either is on.
TEST_F(PauseWorld, HeldPauseOutlastsThePauseRequests)
{
    world->UpdateStep();
    pause->pauseHeld = true;
    world->UpdateStep();
    EXPECT_EQ(GetTimeScale(), 0.0);
    events->Publish(EventManager::New<SetPause>());
    events->Publish(EventManager::New<SetUnPause>());
    EXPECT_TRUE(pause->pauseHeld);
    world->UpdateStep();
    EXPECT_EQ(GetTimeScale(), 0.0);

    events->Publish(EventManager::New<SetPause>());
    pause->pauseHeld = false;
    world->UpdateStep();
    EXPECT_EQ(GetTimeScale(), 0.0);
    EXPECT_TRUE(pause->pauseRequested);
    events->Publish(EventManager::New<SetUnPause>());
    world->UpdateStep();
    EXPECT_EQ(GetTimeScale(), 1.0);
}

// Each button of the open menu: the flags, the time scale, the shown page,
// the level's widgets, the click and the effects group.
TEST_F(PauseWorld, MenuButtons)
{
    struct Row {
        const char* button;
        bool tactical;
        bool menuAfter, pageAfter;
        double scaleAtOnce, scaleNextUpdate;
        std::size_t menu, htp, options, back;
        bool widgetsOn, clickHeard, effectsRunning;
    };
    const Row rows[] = {
        {"PResume", false, false, false, 1.0, 1.0, 0, 0, 0, 0, true, true, true},
        {"PResume", true, false, false, 1.0, 0.0, 0, 0, 0, 0, true, true, true},
        {"PHtp", false, true, true, 0.0, 0.0, 0, 2, 0, 0, false, false, false},
        {"POtp", false, true, true, 0.0, 0.0, 0, 0, 9, 0, false, false, true},
        {"PB2M", false, true, true, 0.0, 0.0, 0, 0, 0, 3, false, false, true},
        // Whole names only, letter case included.
        {"PResume2", false, true, false, 0.0, 0.0, 5, 0, 0, 0, false, false, false},
        {"presume", false, true, false, 0.0, 0.0, 5, 0, 0, 0, false, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.button) + (row.tactical ? " under the tactical pause" : ""));
        pause->tacticalPause = row.tactical;
        Tap(PauseMenuSystem::kEscapeKey);
        ASSERT_TRUE(pause->menuOpen);
        SomethingHeard();

        Click(row.button);
        EXPECT_EQ(GetTimeScale(), row.scaleAtOnce);
        EXPECT_EQ(pause->menuOpen, row.menuAfter);
        EXPECT_EQ(pause->pageOpen, row.pageAfter);
        EXPECT_EQ(pause->tacticalPause, row.tactical);
        EXPECT_EQ(Count<PauseMarker>(), row.menu);
        EXPECT_EQ(Count<PauseHTPConfirmation>(), row.htp);
        EXPECT_EQ(Count<PauseOptionConfirmation>(), row.options);
        EXPECT_EQ(Count<BackConfirmation>(), row.back);
        EXPECT_EQ(Enabled(levelButton), row.widgetsOn);
        EXPECT_EQ(Enabled(offButton), row.widgetsOn);
        EXPECT_EQ(SomethingHeard(), row.clickHeard);
        EXPECT_EQ(EffectsRunning(), row.effectsRunning);
        world->UpdateStep();
        EXPECT_EQ(GetTimeScale(), row.scaleNextUpdate);

        world->Clear();
        pause->menuOpen = pause->pageOpen = pause->tacticalPause = false;
        audio->ResumeSFX();
        BuildScene();
    }
}

// Each page returns to the open menu through its back button, with the click
// on the effects group; the menu then works as before: Escape closes it.
TEST_F(PauseWorld, EveryPageReturnsToTheMenu)
{
    struct Row {
        const char* open;
        const char* back;
        bool clickHeard; // the how-to-play page leaves the effects paused
    };
    const Row rows[] = {{"PHtp", "PHTPBack", false}, {"POtp", "POBack", true}, {"PB2M", "BNo", true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.open);
        Tap(PauseMenuSystem::kEscapeKey);
        Click(row.open);
        ASSERT_TRUE(pause->pageOpen);
        // While a page is shown, Escape and Space do nothing.
        Tap(PauseMenuSystem::kEscapeKey);
        Tap(PauseMenuSystem::kSpaceKey);
        EXPECT_TRUE(pause->pageOpen);
        EXPECT_TRUE(pause->menuOpen);
        EXPECT_FALSE(pause->tacticalPause);
        EXPECT_EQ(Count<PauseMarker>(), 0u);
        SomethingHeard();

        Click(row.back);
        EXPECT_EQ(SomethingHeard(), row.clickHeard);
        EXPECT_FALSE(pause->pageOpen);
        EXPECT_TRUE(pause->menuOpen);
        EXPECT_EQ(Count<PauseMarker>(), 5u);
        EXPECT_EQ(Count<PauseHTPConfirmation>() + Count<PauseOptionConfirmation>() + Count<BackConfirmation>(), 0u);
        EXPECT_EQ(MenuByName().at("PResume").position.x, kCameraX - 370.0f);
        world->UpdateStep();
        EXPECT_EQ(GetTimeScale(), 0.0);

        Tap(PauseMenuSystem::kEscapeKey);
        EXPECT_FALSE(pause->menuOpen);
        EXPECT_EQ(Count<PauseMarker>(), 0u);
        EXPECT_TRUE(Enabled(levelButton));
        world->UpdateStep();
        EXPECT_EQ(GetTimeScale(), 1.0);
    }
}

// "BYes" asks for the overworld (not a level, no loading screen), and only the
// menu and page flags are cleared: a tactical pause and a pause request stay.
TEST_F(PauseWorld, YesLeavesForTheOverworldKeepingTheTacticalPause)
{
    Tap(PauseMenuSystem::kSpaceKey);
    ASSERT_TRUE(pause->tacticalPause);
    Tap(PauseMenuSystem::kEscapeKey);
    Click("PB2M");
    events->Publish(EventManager::New<SetPause>());
    Click("BYes");
    ASSERT_EQ(requests.scenes.size(), 1u);
    EXPECT_EQ(requests.scenes[0], "Resources\\Scenes\\OverWorld.scene");
    EXPECT_FALSE(requests.inGame[0]);
    EXPECT_EQ(scenes->GetCurrentScene(), "Resources\\Scenes\\OverWorld.scene");
    EXPECT_FALSE(scenes->IsInGame());
    EXPECT_FALSE(pause->menuOpen);
    EXPECT_FALSE(pause->pageOpen);
    EXPECT_TRUE(pause->tacticalPause);
    EXPECT_TRUE(pause->pauseRequested);
    EXPECT_EQ(Count<BackConfirmation>(), 0u);
    world->UpdateStep();
    EXPECT_EQ(GetTimeScale(), 0.0) << "frozen in the overworld until Space";
    events->Publish(EventManager::New<SetUnPause>());
    Tap(PauseMenuSystem::kSpaceKey);
    world->UpdateStep();
    EXPECT_EQ(GetTimeScale(), 1.0);
}

// A menu that is shown is not built again; one close removes it whole.
TEST_F(PauseWorld, ASecondOpenMenuBuildsNoSecondMenu)
{
    Tap(PauseMenuSystem::kEscapeKey);
    pause->OpenMenu();
    pause->OpenMenu();
    EXPECT_EQ(Count<PauseMarker>(), 5u);
    Tap(PauseMenuSystem::kEscapeKey);
    EXPECT_EQ(Count<PauseMarker>(), 0u);
}

// Without a camera, the menu and every page stand at the origin, each saying
// so once; nothing is read from a camera that is not there.
TEST_F(PauseWorld, WithoutACameraEverythingStandsAtTheOrigin)
{
    entities->RemoveEntity(camera);
    testing::internal::CaptureStdout();
    Tap(PauseMenuSystem::kEscapeKey);
    EXPECT_FLOAT_EQ(MenuByName().at("PResume").position.x, -370.0f);
    for (const char* page : {"PHtp", "PHTPBack", "POtp", "POSSFXDown", "POBack", "PB2M", "BNo"})
        Click(page);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Pause menu: no camera"), std::string::npos) << output;
    EXPECT_NE(output.find("Pause how-to-play page: no camera"), std::string::npos) << output;
    EXPECT_NE(output.find("Pause options page: no camera"), std::string::npos) << output;
    EXPECT_NE(output.find("Back-to-overworld confirmation: no camera"), std::string::npos) << output;
    EXPECT_TRUE(pause->menuOpen);
    EXPECT_FALSE(pause->pageOpen);
    EXPECT_EQ(Count<PauseMarker>(), 5u);
}

// Before the first level entry from the overworld the how-to-play page and
// the confirmation do not exist: their buttons leave the menu up and working
// rather than taking it away, and say so.
class PauseWorldBeforeLevelEntry : public PauseWorld {
protected:
    PauseWorldBeforeLevelEntry() { withLevelPages = false; }
};

TEST_F(PauseWorldBeforeLevelEntry, AMissingPageLeavesTheMenu)
{
    Tap(PauseMenuSystem::kEscapeKey);
    testing::internal::CaptureStdout();
    Click("PHtp");
    Click("PB2M");
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("how-to-play page does not exist"), std::string::npos) << output;
    EXPECT_NE(output.find("back-to-overworld confirmation does not exist"), std::string::npos) << output;
    EXPECT_FALSE(pause->pageOpen);
    EXPECT_EQ(Count<PauseMarker>(), 5u);
    Click("POtp");
    EXPECT_TRUE(pause->pageOpen);
    Click("POBack");
    Tap(PauseMenuSystem::kEscapeKey);
    EXPECT_FALSE(pause->menuOpen);
    EXPECT_EQ(Count<PauseMarker>(), 0u);
}

// Losing the window's focus: during a level the menu opens (the level's
// widgets stay on), and the music and effects pause in every scene; on the
// way back the music resumes, the effects only outside a level.
TEST_F(PauseWorld, FocusLossAndReturn)
{
    struct Row {
        const char* what;
        bool inLevel, menuOpen;
        bool menuAfter;
        std::size_t menuEntities;
        bool effectsAfterReturn;
    };
    const Row rows[] = {
        {"level, closed", true, false, true, 5, false},
        {"level, menu open", true, true, true, 0, false},
        {"not a level", false, false, false, 0, true},
    };
    platform::WindowHandle handle = window->GetHandle();
    platform::SetProp(handle, "Pause System", pause);
    platform::SetProp(handle, "Scene Manager", scenes);
    platform::SetProp(handle, "Audio System", audio);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        scenes->SetInGame(row.inLevel);
        pause->menuOpen = row.menuOpen;
        GameWorld::OnWindowActivate(handle, platform::WM_ACTIVATE, platform::WA_INACTIVE, 0);
        EXPECT_EQ(pause->menuOpen, row.menuAfter);
        EXPECT_EQ(Count<PauseMarker>(), row.menuEntities);
        if (row.menuEntities > 0)
        {
            EXPECT_EQ(GetTimeScale(), 0.0);
        }
        EXPECT_TRUE(Enabled(levelButton));
        EXPECT_FALSE(EffectsRunning());
        GameWorld::OnWindowActivate(handle, platform::WM_ACTIVATE, platform::WA_ACTIVE, 0);
        EXPECT_EQ(EffectsRunning(), row.effectsAfterReturn);
        // Another message is not looked at.
        GameWorld::OnWindowActivate(handle, platform::WM_ACTIVATE + 1, platform::WA_INACTIVE, 0);
        EXPECT_EQ(EffectsRunning(), row.effectsAfterReturn);

        // Closing the menu brings the effects back.
        if (row.menuAfter && row.menuEntities)
        {
            Click("PResume");
            EXPECT_TRUE(EffectsRunning());
            EXPECT_TRUE(Enabled(offButton)) << "closing enables every widget anyway";
        }
        world->Clear();
        pause->menuOpen = false;
        audio->ResumeSFX();
        BuildScene();
    }
    platform::SetProp(handle, "Pause System", nullptr);
    platform::SetProp(handle, "Scene Manager", nullptr);
    platform::SetProp(handle, "Audio System", nullptr);
}

// The options page: its nine entities at the camera, its numbers, and the
// steppers' rule (the same as the option scene's): from 1, ten presses down
// and ten up, past either bound, the mixer held to 0..1.
TEST_F(PauseWorld, OptionsPageStepsBothVolumes)
{
    Tap(PauseMenuSystem::kEscapeKey);
    Click("POtp");
    ASSERT_EQ(Count<PauseOptionConfirmation>(), 9u);
    const auto label = [&](Entity e) {
        return std::pair<std::string, float>(entities->GetComponent<Font>(e).text,
                                             entities->GetComponent<Transform>(e).position.x - kCameraX);
    };
    EXPECT_EQ(label(options->sfxLabel), (std::pair<std::string, float>("10", 206.0f)));
    EXPECT_EQ(label(options->songLabel), (std::pair<std::string, float>("10", 206.0f)));
    EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(options->sfxLabel).position.y, kCameraY - 154.0f);
    EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(options->songLabel).position.y, kCameraY + 120.0f);

    const std::vector<std::string> down = {"9", "7", "6", "5", "4", "3", "2", "1", "0", "0"};
    const std::vector<std::string> up = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    const auto press = [&](const char* button, Entity shown, int times) {
        std::vector<std::string> texts;
        for (int i = 0; i < times; ++i)
        {
            Click(button);
            texts.push_back(label(shown).first);
            EXPECT_FLOAT_EQ(label(shown).second, texts.back() == "10" ? 206.0f : 220.0f);
            // The sums overshoot a bound by a hair; the mixer never gets it.
            for (const float mixed : {audio->GetSFXVolume(), audio->GetSongVolume()})
            {
                EXPECT_GE(mixed, 0.0f) << button << " press " << i + 1;
                EXPECT_LE(mixed, 1.0f) << button << " press " << i + 1;
            }
        }
        return texts;
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(press("POSSFXDown", options->sfxLabel, 10), down);
    EXPECT_EQ(press("POSDown", options->songLabel, 10), down);
    EXPECT_EQ(audio->GetSFXVolume(), 0.0f);
    EXPECT_EQ(audio->GetSongVolume(), 0.0f);
    EXPECT_EQ(press("POSSFXDown", options->sfxLabel, 1), std::vector<std::string>{"0"});
    EXPECT_EQ(press("POSDown", options->songLabel, 1), std::vector<std::string>{"0"});
    EXPECT_EQ(press("POSSFXup", options->sfxLabel, 10), up);
    EXPECT_EQ(press("POSUp", options->songLabel, 10), up);
    EXPECT_EQ(audio->GetSFXVolume(), 1.0f);
    EXPECT_EQ(audio->GetSongVolume(), 1.0f);
    EXPECT_EQ(press("POSSFXup", options->sfxLabel, 1), std::vector<std::string>{"10"});
    EXPECT_EQ(press("POSUp", options->songLabel, 1), std::vector<std::string>{"10"});
    EXPECT_EQ(audio->GetSFXVolume(), 1.0f);
    EXPECT_EQ(audio->GetSongVolume(), 1.0f);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("SFX Volume 1\n", 0), 0u) << "the volume before the press";
    EXPECT_NE(printed.find("Song Volume 1\nSong Volume 0.9\n"), std::string::npos) << printed;

    // The rule beside the option scene's: effects unchanged at a bound, music set to it.
    const struct {
        float from;
        float sfxUp, sfxDown, songUp, songDown;
    } steps[] = {{1.0f, 1.0f, 0.9f, 1.0f, 0.9f}, {0.0f, 0.1f, 0.0f, 0.1f, 0.0f},
                 {1.2f, 1.2f, 1.1f, 1.0f, 1.1f}, {-0.2f, -0.1f, -0.2f, -0.1f, 0.0f}};
    for (const auto& s : steps)
    {
        EXPECT_FLOAT_EQ(PauseOptionSystem::SFXUp(s.from), s.sfxUp) << s.from;
        EXPECT_FLOAT_EQ(PauseOptionSystem::SFXDown(s.from), s.sfxDown) << s.from;
        EXPECT_FLOAT_EQ(PauseOptionSystem::SongUp(s.from), s.songUp) << s.from;
        EXPECT_FLOAT_EQ(PauseOptionSystem::SongDown(s.from), s.songDown) << s.from;
    }
}

// The page's numbers are found through the page's tag: after a scene change
// took the page away, a stepper press changes the volume but writes into no
// entity of the new scene, whatever holds the old ids.
TEST_F(PauseWorld, OptionLabelsAreNeverWrittenThroughStaleIds)
{
    Tap(PauseMenuSystem::kEscapeKey);
    Click("POtp");
    const Entity oldLabel = options->sfxLabel;
    world->Clear();
    BuildScene();
    // A font of the new scene, possibly in the old label's slot.
    const Entity other = entities->CreateEntity(Transform({5, 5, 5}, {0, 0, 0}, {1, 1, 1}),
                                                Font("Resources\\Fonts\\GOUDOS.ttf", "keep"));
    testing::internal::CaptureStdout();
    Click("POSSFXDown");
    testing::internal::GetCapturedStdout();
    EXPECT_FLOAT_EQ(audio->GetSFXVolume(), 0.9f);
    EXPECT_STREQ(entities->GetComponent<Font>(other).text, "keep");
    EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(other).position.x, 5.0f);
    EXPECT_FALSE(entities->IsAlive(oldLabel) && entities->HasComponent<PauseOptionConfirmation>(oldLabel));
}

// Every check box named "OFullScren", in any scene, switches the window when
// the player clicks it, and otherwise shows the window as it is.
TEST_F(PauseWorld, TheFullScreenCheckBoxSwitchesTheWindowWhenClickedAndOtherwiseShowsIt)
{
    const auto checked = [&](Entity box) { return entities->GetComponent<GuiCheckBox>(box).checked; };
    const bool before = window->IsFullscreen();
    const Entity box = entities->CreateEntity(Transform(), Renderer(), GuiWidget("OFullScren", "", "", "", 1.0f),
                                              GuiCheckBox(!before));
    const Entity other = entities->CreateEntity(Transform(), Renderer(), GuiWidget("Other", "", "", "", 1.0f),
                                                GuiCheckBox(!before));
    // Met for the first time, clicked by nobody: it shows the window.
    world->UpdateStep();
    EXPECT_EQ(window->IsFullscreen(), before);
    EXPECT_EQ(checked(box), before);
    // Clicked: the window follows in the next update.
    entities->SetComponent(box, GuiCheckBox(!before));
    world->UpdateStep();
    EXPECT_EQ(window->IsFullscreen(), !before);
    // Switched another way (Alt+Enter): it stays so, and the box shows it.
    window->SetFullscreen(before);
    world->UpdateStep();
    world->UpdateStep();
    EXPECT_EQ(window->IsFullscreen(), before);
    EXPECT_EQ(checked(box), before);
    EXPECT_EQ(checked(other), !before);
}

// The tags' editor entries; the two dialogs share one, the pause menu's first.
TEST(PauseEditors, TheTagsHaveTheirEditorEntries)
{
    auto& registry = ComponentEditorRegistry::Instance();
    EXPECT_NE(registry.Find("Pause Marker"), nullptr);
    EXPECT_NE(registry.Find("Pause HTP Confirmation"), nullptr);
    ASSERT_NE(registry.Find("Quit Confirmation"), nullptr);
    EXPECT_EQ(registry.Find("Quit Confirmation")->has.size(), 2u);
    EXPECT_EQ(registry.Find("Pause Option Confirmation"), nullptr);
}

} // namespace
