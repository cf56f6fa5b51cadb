// The pause menu in the real game over a level: GameWorld runs its main loop on
// a generated level (a board, a camera, a player warrior and an enemy warrior
// walking up to it) while keys, clicks and focus changes are pushed into the
// window system's queue, as a player's would arrive. Frames are read back to
// see the menu and pages and whether the level moves. The loop runs on a
// stepped clock (SteppedGame), one step a pass, whatever the machine's speed.
#include "HeldClick.h"

#include "kv/board/UnitScenes.h"
#include "platform/EventKit.h"

#include "game/GameWorld.h"
#include "game/SteppedGame.h"
#include "game/events/ChangeScene.h"
#include "game/level/SceneManager.h"
#include "game/menus/BackToMenuSystem.h"
#include "game/menus/PauseHTPMenuSystem.h"
#include "game/menus/PauseMarker.h"
#include "game/menus/PauseMenuSystem.h"
#include "game/menus/PauseOptionConfirmation.h"

#include "kv/gui/GuiCheckBox.h"
#include "kv/gui/GuiWidget.h"

#include "kv/app/Input.h"
#include "kv/app/World.h"
#include "kv/audio/AudioSystem.h"
#include "kv/board/ActionPresets.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/UnitTypes.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/ImageReaders.h"

#include "platform/Files.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "platform/Window.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Rgba = std::array<int, 4>;

// Reads a resource next to the executable, decodes it and returns the RGBA of the middle texel, at
// row height/2 and column width/2 with 4 bytes each; a 1920 by 1080 image is read at byte
// (540*1920+960)*4. It returns all -1 when decoding fails or the format is not 8-bit RGBA.
Rgba PictureCentre(const std::string& relativePath)
{
    std::ifstream in(platform::ExecutableFolder() + "/" + platform::NativePath(relativePath), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto image = KV::DecodeImage(bytes, error);
    if (!image || image->format != KV::TexelFormat::Rgba8)
        return {-1, -1, -1, -1};
    const std::size_t at = (static_cast<std::size_t>(image->height / 2) * image->width + image->width / 2) * 4;
    return {image->pixels[at], image->pixels[at + 1], image->pixels[at + 2], image->pixels[at + 3]};
}

// Only the three colour channels are compared, alpha is ignored, and each may differ by up to the
// margin; the overworld check narrows it to 12.
bool Near(const Rgba& drawn, const Rgba& picture, int margin = 32)
{
    for (int channel = 0; channel < 3; ++channel)
        if (std::abs(drawn[channel] - picture[channel]) > margin)
            return false;
    return true;
}

struct Point {
    float x, y;
};
// Where the buttons stand (world units, camera at the origin).
constexpr Point kResume{-370.0f, -5.0f};
constexpr Point kOptions{130.0f, -5.0f};
constexpr Point kToOverworld{370.0f, -5.0f};
constexpr Point kSongDown{80.0f, 135.0f};
constexpr Point kSongUp{400.0f, 135.0f};
constexpr Point kOptionsBack{-700.0f, 400.0f};
constexpr Point kFullScreenBox{240.0f, -350.0f};
constexpr Point kYes{115.0f, -5.0f};

// What the script saw; read after Run returned.
struct Seen {
    bool levelRunning = false;
    Rgba resumeDrawn{};
    // The enemy's x and y did not change while the menu was up.
    bool frozenUnderMenu = false;
    // The whole framebuffer matched byte for byte between two reads six frames apart.
    bool frozenFrameUnderMenu = false;
    std::size_t optionEntities = 0;
    // -1 marks a volume that was never read, so a run that stops early fails the volume checks.
    float songBefore = -1.0f, songAfterDown = -1.0f, songAfterUp = -1.0f;
    bool runningAfterResume = false;
    bool frozenUnderSpace = false;
    bool frozenFrameUnderSpace = false;
    bool runningAfterSpace = false;
    bool menuOnFocusLoss = false;
    bool inOverworld = false;
    Rgba overworldCentre{};
    // Each switch of the window tried, and what came of it a while later.
    std::vector<std::string> switches;
    // Set when the update count reaches the give-up limit, which also closes the window.
    bool timedOut = false;
};

// A system inside the game world that drives the run: each update counts itself, watches the held
// click and adds the units once the level's board is built; each post-render reads the viewport
// size and runs the current step when enough frames have passed.
class LevelScript : public KV::DrawableComponentSystem {
public:
    using Step = std::function<bool(LevelScript&)>; // true: go on to the next step

    LevelScript(Seen* seen_, platform::WindowHandle window_, std::string level_, std::vector<Step> steps_)
        : seen(seen_), window(window_), level(std::move(level_)), steps(std::move(steps_))
    {
    }

    void OnUpdate() override
    {
        // kGiveUpSteps is 60*45 = 2700 updates; reaching it closes the window, so a step that
        // never returns true ends the run instead of hanging it.
        if (++updates == kGiveUpSteps)
        {
            seen->timedOut = true;
            Close();
        }
        // Watch runs on every update, before the early return, so a held click is tracked even
        // before the units exist.
        click.Watch();
        // The units join once the level's board is built.
        auto* scenes = world->GetSystem<SceneManager>();
        auto* board = world->GetSystem<KV::BoardSystem>();
        // The units are added once, only in the level scene and only after its board is built;
        // until then every update returns here.
        if (unitsAdded || !scenes || scenes->GetCurrentScene() != level || !board || !board->GetBoard().IsBuilt())
            return;
        unitsAdded = true;
        unittest::UnitOptions idle;
        idle.actions = KV::IdlePreset();
        // The player warrior at (4,3) stands idle while the enemy warrior at (22,3) walks on its
        // preset; its movement is what the steps measure.
        unittest::AddPlayerUnit(*entityManager, board->GetBoard(), KV::ClassType::Warrior, 4, 3, idle);
        unittest::UnitOptions walker;
        walker.actions = KV::EnemyWarriorPreset();
        enemy = unittest::AddEnemyUnit(*entityManager, board->GetBoard(), KV::ClassType::Warrior, 22, 3, walker);
    }
    void OnRender() override {}
    void OnPostRender() override
    {
        // The viewport is read every frame so that Pixel and PressDown use the current size, which
        // can change when the window switches to full screen.
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        width = viewport[2];
        height = viewport[3];
        ++frames;
        // The steps read the enemy's position, so none of them runs before the units exist.
        if (!unitsAdded)
            return;
        // The first step waits until frame 5; after a step returns true the next one waits 6 more
        // frames, while a step that returns false is tried again on the next frame.
        if (next < steps.size() && frames >= readyAt && steps[next](*this))
        {
            ++next;
            readyAt = frames + kFramesBetweenSteps;
        }
    }

    // Maps a world point to a GL pixel as x = width/2 + at.x*width/1920 and y = height/2 +
    // at.y*height/1080; GL's origin is at the bottom left, so y up matches. In a 1920 by 1080
    // window kResume reads pixel (590, 535).
    Rgba Pixel(Point at) const
    {
        unsigned char rgba[4] = {};
        glReadPixels(static_cast<GLint>(width / 2 + at.x * width / 1920.0f),
                     static_cast<GLint>(height / 2 + at.y * height / 1080.0f), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    std::vector<unsigned char> Frame() const
    {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
        // An alignment of 1 packs the rows tightly, so the buffer size is exactly width*height*4
        // and two frames compare byte for byte.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    KV::KMFLOAT3 EnemyAt() const
    {
        // The enemy's Transform position, which the walk changes and the pause must hold still.
        return entityManager->GetComponent<KV::COMPONENT::Transform>(enemy).position;
    }
    // A click held until a step has seen it (HeldClick).
    void PressDown(Point at)
    {
        // Window coordinates have y pointing down, so y is height/2 minus the scaled world y, the
        // opposite of Pixel; the update count is passed along so HeldClick can tell when the click
        // has been seen.
        click.Press(window, static_cast<int>(width / 2 + at.x * width / 1920.0f),
                    static_cast<int>(height / 2 - at.y * height / 1080.0f), updates);
    }
    // Returns false until HeldClick lets the button go, so a step that returns this waits for the
    // release.
    bool Release() { return click.Release(window, updates); }
    void Key(bool down, SDL_Scancode scancode, SDL_Keycode sym)
    {
        // Sends one key event to this window's queue; the steps send the down and up events as
        // separate steps.
        eventkit::Push(eventkit::Key(down, scancode, sym), platform::GetNativeWindowId(window));
    }
    void AltEnter()
    {
        // Pushes every event of the Alt+Enter sequence that eventkit builds, in order.
        for (const SDL_Event& key : eventkit::AltEnter())
            eventkit::Push(key, platform::GetNativeWindowId(window));
    }
    // The window covers the screen without a frame exactly while it is full screen.
    bool Fullscreen() const { return platform::GetWindowStyle(window) == platform::WindowStyle::Borderless; }
    int Updates() const { return updates; }
    KV::EntityManager& Entities() { return *entityManager; }
    void Focus(SDL_WindowEventID change)
    {
        eventkit::Push(eventkit::ScriptedWindowChange(change), platform::GetNativeWindowId(window));
    }
    template <class Tag>
    std::size_t Count()
    {
        // The query is refreshed on each call, so the count reflects entities created or destroyed
        // since the last step.
        KV::EntityQuery query{KV::With<Tag>()};
        entityManager->RefreshQuery(query);
        return query.GetEntities().size();
    }
    PauseMenuSystem& Pause() { return *world->GetSystem<PauseMenuSystem>(); }
    KV::AudioSystem& Audio() { return *world->GetSystem<KV::AudioSystem>(); }
    std::string Scene() { return world->GetSystem<SceneManager>()->GetCurrentScene(); }
    // Posting a destroy message to the window is what ends Run, both on success and on timeout.
    void Close() { platform::PostMessage(window, platform::WM_DESTROY, 0, 0); }

    Seen* seen;
    // Counts every post-render since the start; steps can also test it.
    int frames = 0;
    // Scratch for the steps.
    KV::KMFLOAT3 mark{};
    std::vector<unsigned char> frame;

private:
    static constexpr int kFramesBetweenSteps = 6;
    static constexpr int kGiveUpSteps = 60 * 45;
    platform::WindowHandle window;
    std::string level;
    std::vector<Step> steps;
    // Index of the step that runs next; it stays at steps.size() once the script is done.
    std::size_t next = 0;
    // Frame from which the step at next may run.
    int readyAt = 5;
    int updates = 0;
    // Keeps the mouse button down across updates until a step releases it.
    menutest::HeldClick click;
    bool unitsAdded = false;
    KV::Entity enemy;
    GLint width = 0;
    GLint height = 0;
};

// Enters the generated level as the overworld does: the two pause pages that
// the level entry creates, then the scene change into a level.
class LevelGame : public SteppedGame<GameWorld> {
public:
    LevelGame(Seen* seen_, std::string level_, std::vector<LevelScript::Step> steps_)
        : seen(seen_), level(std::move(level_)), steps(std::move(steps_))
    {
    }
    void Init() override
    {
        // The input state is the process's: a game of an earlier test may
        // have quit with the button still down.
        KV::SetMouseButtons(0);
        // GameWorld::Init runs first, so the world and its systems exist before the extra systems
        // are added.
        GameWorld::Init();
        KV::World& world = GetWorld();
        // GetOrAddSystem adds the back-to-menu and pause how-to-play systems only if Init has not
        // added them already.
        world.GetOrAddSystem<BackToMenuSystem>();
        world.GetOrAddSystem<PauseHTPMenuSystem>();
        // The steps are moved into the script, which leaves this member empty.
        world.AddSystem<LevelScript>(seen, GetWindow().GetHandle(), level, std::move(steps));
        // The level is entered in game and without the loading screen, as a node press from the
        // overworld does.
        world.GetSystem<KV::EventManager>()->Publish(
            KV::EventManager::New<::EVENT::ChangeScene>(level, true, false));
    }

private:
    Seen* seen;
    std::string level;
    std::vector<LevelScript::Step> steps;
};

bool Moved(const KV::KMFLOAT3& a, const KV::KMFLOAT3& b)
{
    // Only x and y are compared, so the position counts as moved when the enemy walks across the
    // board.
    return a.x != b.x || a.y != b.y;
}

TEST(PauseInALevel, EscapeFreezesTheLevelOptionsChangeTheMusicResumeAndSpaceAndBackToTheOverworld)
{
    namespace fs = std::filesystem;
    // The folder carries the process id so that runs going on at the same time do not share a
    // scene file.
    const fs::path folder = fs::temp_directory_path() / ("tessaril-pause-level-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path level = folder / "PauseLevel.scene";
    // A board scene with the unit components registered and a camera, which the units and Pixel
    // rely on.
    boardtest::WriteBoardScene(level, {}, [](KV::EntityManager& scene) {
        unittest::RegisterUnitComponents(scene);
        unittest::AddCamera(scene);
    });

    Seen seen;
    using S = LevelScript;
    std::vector<S::Step> steps = {
        // The level runs: the enemy walks.
        [&](S& s) {
            // This first mark is compared in the next step, which waits until the enemy has moved
            // before pressing Escape.
            s.mark = s.EnemyAt();
            return true;
        },
        [&](S& s) {
            if (!Moved(s.mark, s.EnemyAt()))
                return false;
            seen.levelRunning = true;
            s.Key(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
            return true;
        },
        // Escape: the menu over the frozen level.
        [&](S& s) {
            // Escape is released only after the menu is open, so the key stays down for at least
            // one update.
            if (!s.Pause().menuOpen)
                return false;
            s.Key(false, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
            return true;
        },
        [&](S& s) {
            // The resume pixel is read with the menu up, and the enemy position and frame are
            // stored for the comparison six frames later.
            seen.resumeDrawn = s.Pixel(kResume);
            s.mark = s.EnemyAt();
            s.frame = s.Frame();
            return true;
        },
        [&](S& s) {
            seen.frozenUnderMenu = !Moved(s.mark, s.EnemyAt());
            seen.frozenFrameUnderMenu = s.Frame() == s.frame;
            s.PressDown(kOptions);
            return true;
        },
        [&](S& s) { return s.Release(); },
        // The options page: the music a step down and a step up.
        [&](S& s) {
            // The options page is open once its tagged entities exist; the run expects 9 of them.
            if (s.Count<PauseOptionConfirmation>() == 0)
                return false;
            seen.optionEntities = s.Count<PauseOptionConfirmation>();
            seen.songBefore = s.Audio().GetSongVolume();
            s.PressDown(kSongDown);
            return true;
        },
        [&](S& s) { return s.Release(); },
        [&](S& s) {
            // Each volume step waits until the value differs from the one before, going from 1.0
            // down to 0.9 and back up to 1.0.
            if (s.Audio().GetSongVolume() == seen.songBefore)
                return false;
            seen.songAfterDown = s.Audio().GetSongVolume();
            s.PressDown(kSongUp);
            return true;
        },
        [&](S& s) { return s.Release(); },
        [&](S& s) {
            if (s.Audio().GetSongVolume() == seen.songAfterDown)
                return false;
            seen.songAfterUp = s.Audio().GetSongVolume();
            s.PressDown(kOptionsBack);
            return true;
        },
        [&](S& s) { return s.Release(); },
        [&](S& s) {
            // Five pause markers mean the pause menu's main page is back.
            if (s.Count<PauseMarker>() != 5)
                return false;
            s.PressDown(kResume);
            return true;
        },
        [&](S& s) { return s.Release(); },
        // Resumed: the enemy walks again.
        [&](S& s) {
            if (s.Pause().menuOpen)
                return false;
            s.mark = s.EnemyAt();
            return true;
        },
        [&](S& s) {
            if (!Moved(s.mark, s.EnemyAt()))
                return false;
            seen.runningAfterResume = true;
            s.Key(true, SDL_SCANCODE_SPACE, SDLK_SPACE);
            return true;
        },
        // Space: frozen without a menu.
        [&](S& s) {
            // Space gives the tactical pause: the level is frozen with no menu shown.
            if (!s.Pause().tacticalPause)
                return false;
            s.Key(false, SDL_SCANCODE_SPACE, SDLK_SPACE);
            return true;
        },
        [&](S& s) {
            s.mark = s.EnemyAt();
            s.frame = s.Frame();
            return true;
        },
        [&](S& s) {
            seen.frozenUnderSpace = !Moved(s.mark, s.EnemyAt());
            seen.frozenFrameUnderSpace = s.Frame() == s.frame;
            // A second press of Space ends the tactical pause; the next step waits for the flag to
            // clear.
            s.Key(true, SDL_SCANCODE_SPACE, SDLK_SPACE);
            return true;
        },
        [&](S& s) {
            if (s.Pause().tacticalPause)
                return false;
            s.Key(false, SDL_SCANCODE_SPACE, SDLK_SPACE);
            s.mark = s.EnemyAt();
            return true;
        },
        [&](S& s) {
            if (!Moved(s.mark, s.EnemyAt()))
                return false;
            seen.runningAfterSpace = true;
            // Losing focus while the level runs should bring up the pause menu.
            s.Focus(SDL_WINDOWEVENT_FOCUS_LOST);
            return true;
        },
        // Focus lost: the menu is up; back to the overworld from it.
        [&](S& s) {
            if (!s.Pause().menuOpen)
                return false;
            seen.menuOnFocusLoss = s.Count<PauseMarker>() == 5;
            // Focus is given back before the click on the overworld button.
            s.Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
            return true;
        },
        [&](S& s) {
            s.PressDown(kToOverworld);
            return true;
        },
        [&](S& s) { return s.Release(); },
        [&](S& s) {
            // The confirmation page has to be open before Yes is pressed.
            if (!s.Pause().pageOpen)
                return false;
            s.PressDown(kYes);
            return true;
        },
        [&](S& s) { return s.Release(); },
        [&](S& s) {
            // Waits for the overworld scene and at least 20 frames in all before reading the menu
            // state and the centre pixel.
            if (s.Scene() != "Resources\\Scenes\\OverWorld.scene" || s.frames < 20)
                return false;
            seen.inOverworld = !s.Pause().menuOpen && !s.Pause().pageOpen;
            seen.overworldCentre = s.Pixel({0.0f, 0.0f});
            s.Close();
            return true;
        },
    };
    {
        // The game lives in a block so that its window and context are gone before the folder is
        // removed and the results are checked.
        LevelGame game(&seen, level.string(), std::move(steps));
        ASSERT_TRUE(game.HasContext());
        // Scripted focus stays in force only while the game runs.
        eventkit::ScriptedFocusOnly focus;
        game.Run();
    }
    fs::remove_all(folder);

    EXPECT_FALSE(seen.timedOut);
    EXPECT_TRUE(seen.levelRunning);
    EXPECT_TRUE(Near(seen.resumeDrawn, PictureCentre("Resources\\UI\\Pause Screen\\Resume.png")))
        << seen.resumeDrawn[0] << "," << seen.resumeDrawn[1] << "," << seen.resumeDrawn[2];
    EXPECT_TRUE(seen.frozenUnderMenu);
    EXPECT_TRUE(seen.frozenFrameUnderMenu);
    // The options page had 9 tagged entities when it was first seen.
    EXPECT_EQ(seen.optionEntities, 9u);
    EXPECT_FLOAT_EQ(seen.songBefore, 1.0f);
    EXPECT_FLOAT_EQ(seen.songAfterDown, 0.9f);
    EXPECT_FLOAT_EQ(seen.songAfterUp, 1.0f);
    EXPECT_TRUE(seen.runningAfterResume);
    EXPECT_TRUE(seen.frozenUnderSpace);
    EXPECT_TRUE(seen.frozenFrameUnderSpace);
    EXPECT_TRUE(seen.runningAfterSpace);
    EXPECT_TRUE(seen.menuOnFocusLoss);
    EXPECT_TRUE(seen.inOverworld);
    EXPECT_TRUE(Near(seen.overworldCentre, PictureCentre("Resources\\Textures\\Background\\Overworld.png"), 12));
}

// On the pause menu's options page Alt+Enter switches the window and is not
// undone, the page's box showing the window as it is; a click on the box
// switches it back; Alt+Enter goes on switching in the level after the page.
TEST(PauseInALevel, AltEnterOnTheOptionsPageSwitchesTheWindowAndTheBoxShowsIt)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("tessaril-pause-screen-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path level = folder / "PauseLevel.scene";
    boardtest::WriteBoardScene(level, {}, [](KV::EntityManager& scene) {
        unittest::RegisterUnitComponents(scene);
        unittest::AddCamera(scene);
    });

    Seen seen;
    using S = LevelScript;
    // The full-screen state and update count at the last switch, set by mark.
    bool before = false;
    int from = 0;
    const auto mark = [&](S& s) {
        before = s.Fullscreen();
        from = s.Updates();
    };
    // Long enough after the switch for every update to have had its say.
    const auto settled = [&](S& s) { return s.Updates() >= from + 30; };
    // Writes "switched" when the full-screen state differs from the one at the mark; for each
    // options-page check box it adds whether checked equals the current state, and in the level
    // there is no box, so only "level: switched" is written.
    const auto record = [&](S& s, const std::string& where) {
        const bool now = s.Fullscreen();
        std::string line = where + (now != before ? ": switched" : ": stayed");
        KV::EntityQuery boxes{KV::With<KV::COMPONENT::GuiCheckBox>(), KV::With<PauseOptionConfirmation>()};
        s.Entities().RefreshQuery(boxes);
        for (const KV::COMPONENT::GuiCheckBox& box : boxes.GetComponents<KV::COMPONENT::GuiCheckBox>())
            line += box.checked == now ? ", the box shows it" : ", the box shows the other state";
        seen.switches.push_back(line);
    };
    const auto altEnter = [&](S& s) {
        mark(s);
        s.AltEnter();
    };
    // Once the last switch has settled: what came of it, then the action.
    const auto settledThen = [&](const char* where, std::function<void(S&)> action) -> S::Step {
        return [&, where, action](S& s) {
            if (!settled(s))
                return false;
            record(s, where);
            action(s);
            return true;
        };
    };
    std::vector<S::Step> steps = {
        [&](S& s) {
            s.Key(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
            return true;
        },
        [&](S& s) {
            if (!s.Pause().menuOpen)
                return false;
            s.Key(false, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
            s.PressDown(kOptions);
            return true;
        },
        [&](S& s) { return s.Release(); },
        [&](S& s) {
            if (s.Count<PauseOptionConfirmation>() == 0)
                return false;
            // The first Alt+Enter on the page; the next step records it and switches again.
            altEnter(s);
            return true;
        },
        settledThen("options page", altEnter),
        settledThen("options page",
                    [&](S& s) {
                        mark(s);
                        s.PressDown(kFullScreenBox);
                    }),
        [&](S& s) { return s.Release(); },
        settledThen("options page, the box clicked", [](S& s) { s.PressDown(kOptionsBack); }),
        [&](S& s) { return s.Release(); },
        [&](S& s) {
            if (s.Count<PauseMarker>() != 5)
                return false;
            s.PressDown(kResume);
            return true;
        },
        [&](S& s) { return s.Release(); },
        [&](S& s) {
            if (s.Pause().menuOpen)
                return false;
            altEnter(s);
            return true;
        },
        settledThen("level", [](S& s) { s.Close(); }),
    };
    {
        LevelGame game(&seen, level.string(), std::move(steps));
        ASSERT_TRUE(game.HasContext());
        eventkit::ScriptedFocusOnly focus;
        game.Run();
    }
    fs::remove_all(folder);

    EXPECT_FALSE(seen.timedOut);
    const std::vector<std::string> expected = {
        "options page: switched, the box shows it",
        "options page: switched, the box shows it",
        "options page, the box clicked: switched, the box shows it",
        "level: switched",
    };
    // Two Alt+Enter presses and one box click on the page, then one Alt+Enter in the level, each
    // switching the window, with the box showing the current state each time.
    EXPECT_EQ(seen.switches, expected);
}

} // namespace
