// The pause menu over Level1 as a player reaches it: the real game from its
// main menu, through the overworld (the test key opening every chapter) onto
// the Level1 node, the chapter card clicked away, then the menu, its options
// page, the tactical pause and the way back to the overworld. Everything goes
// through the window system's queue; the frames and the units' places are
// read back.
#include "MenuScript.h"

#include "game/cutscenes/BlackBarSystem.h"
#include "game/level/SceneManager.h"
#include "game/menus/OverworldSystem.h"
#include "game/menus/PauseMarker.h"
#include "game/menus/PauseMenuSystem.h"
#include "game/menus/PauseOptionConfirmation.h"

#include "kv/audio/AudioEvents.h"
#include "kv/audio/AudioSystem.h"
#include "kv/board/CharacterData.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EventManager.h"
#include "kv/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace menutest;

constexpr const char* kOverWorldScene = "Resources\\Scenes\\OverWorld.scene";
constexpr const char* kLevel1Scene = "Resources\\Scenes\\Level1.scene";

// Where the buttons stand, from the view's centre (world units).
constexpr Point kMainMenuOverWorld{-460.0f, -230.0f};
constexpr Point kLevel1Node{-45.0f, -289.0f};
constexpr Point kResume{-370.0f, -5.0f};
constexpr Point kOptions{130.0f, -5.0f};
constexpr Point kToOverworld{370.0f, -5.0f};
constexpr Point kSongDown{80.0f, 135.0f};
constexpr Point kSongUp{400.0f, 135.0f};
constexpr Point kOptionsBack{-700.0f, 400.0f};
constexpr Point kYes{115.0f, -5.0f};

struct Seen : ScriptOutcome {
    bool reachedOverworld = false;
    std::size_t nodesAfterKey = 0;
    bool enteredLevel1 = false;
    bool titleDismissed = false;
    bool levelRunning = false;
    int hoversInLevel = -1;
    Rgba resumeDrawn{};
    bool frozenUnderMenu = false;
    bool frozenFrameUnderMenu = false;
    std::size_t optionEntities = 0;
    float songBefore = -1.0f, songAfterDown = -1.0f, songAfterUp = -1.0f;
    bool runningAfterResume = false;
    bool frozenUnderSpace = false;
    bool runningAfterSpace = false;
    bool inOverworld = false;
    Rgba overworldCentre{};
};

class OverworldScript : public MenuScript {
public:
    OverworldScript(ScriptOutcome* outcome_, platform::WindowHandle window_, std::vector<Step> steps_)
        : MenuScript(outcome_, window_, std::move(steps_))
    {
        // Each step waits for what the one before asked for.
        framesBetweenSteps = 2;
    }

    void OnCreate(std::uint32_t) override { eventManager->Subscribe(this, &OverworldScript::OnSound); }
    void OnSound(KV::EVENT::SFXPlayEvent* event)
    {
        if (countHovers && event->name == "Hover")
            ++hovers;
    }

    void Key(bool down, SDL_Scancode scancode, SDL_Keycode sym)
    {
        eventkit::Push(eventkit::Key(down, scancode, sym), platform::GetNativeWindowId(window));
    }
    PauseMenuSystem& Pause() { return *World().GetSystem<PauseMenuSystem>(); }
    std::string Scene() { return World().GetSystem<SceneManager>()->GetCurrentScene(); }
    std::vector<unsigned char> Frame() const
    {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // Where every unit of the level stands, players and enemies alike.
    std::vector<std::pair<KV::Entity, KV::KMFLOAT3>> Units()
    {
        std::vector<std::pair<KV::Entity, KV::KMFLOAT3>> units;
        KV::EntityQuery query{KV::With<KV::COMPONENT::CharacterData>(), KV::With<KV::COMPONENT::Transform>()};
        Entities().RefreshQuery(query);
        for (const KV::Entity unit : query.GetEntities())
            units.emplace_back(unit, Entities().GetComponent<KV::COMPONENT::Transform>(unit).position);
        return units;
    }
    // Some unit marked before stands elsewhere now.
    bool AnyMoved()
    {
        for (const auto& [unit, now] : Units())
            for (const auto& [marked, then] : mark)
                if (unit == marked && (now.x != then.x || now.y != then.y))
                    return true;
        return false;
    }
    void Mark()
    {
        mark = Units();
        markedAt = updates;
    }
    // Updates run since the last mark.
    int SinceMark() const { return updates - markedAt; }

    std::vector<std::pair<KV::Entity, KV::KMFLOAT3>> mark;
    std::vector<unsigned char> frame;
    int markedAt = 0;
    bool countHovers = false;
    int hovers = 0;
};

// A step that waits until `ready` has held for `frames` frames in a row.
OverworldScript::Step After(int frames, std::function<bool(OverworldScript&)> ready,
                            std::function<void(OverworldScript&)> then)
{
    return [=, held = 0](MenuScript& m) mutable {
        auto& s = static_cast<OverworldScript&>(m);
        held = ready(s) ? held + 1 : 0;
        if (held < frames)
            return false;
        then(s);
        return true;
    };
}

TEST(PauseOverLevel1, ReachedThroughTheOverworldFreezesResumesAndGoesBack)
{
    Seen seen;
    const auto always = [](OverworldScript&) { return true; };
    const auto release = [](MenuScript& m) { return m.Release(); };
    std::vector<MenuScript::Step> steps = {
        After(1, always, [](OverworldScript& s) { s.Press(kMainMenuOverWorld); }),
        // The overworld, past its loading picture; the test key opens every chapter.
        After(3, [](OverworldScript& s) { return s.Scene() == kOverWorldScene; },
              [&](OverworldScript& s) {
                  seen.reachedOverworld = true;
                  s.Key(true, SDL_SCANCODE_KP_2, SDLK_KP_2);
              }),
        After(3,
              [](OverworldScript& s) { return s.World().GetSystem<OverworldSystem>()->GetNodeEntities().size() == 3; },
              [&](OverworldScript& s) {
                  s.Key(false, SDL_SCANCODE_KP_2, SDLK_KP_2);
                  seen.nodesAfterKey = s.World().GetSystem<OverworldSystem>()->GetNodeEntities().size();
                  s.countHovers = true;
                  s.Press(kLevel1Node);
              }),
        // Level1 behind its chapter card: a first click lets game time run,
        // a click after the card's three seconds puts it away.
        After(3,
              [](OverworldScript& s) {
                  return s.Scene() == kLevel1Scene && s.World().GetSystem<BlackBarSystem>()->titleShown;
              },
              [&](OverworldScript& s) {
                  seen.enteredLevel1 = s.Pause().IsPaused();
                  s.PressDown({0.0f, 0.0f});
              }),
        release,
        // The three seconds the card waits pass in one go.
        After(1, [](OverworldScript& s) { return !s.Pause().IsPaused(); },
              [](OverworldScript&) { SkipGameTime(BlackBarSystem::TitleWait); }),
        After(1, [](OverworldScript& s) { return s.World().GetSystem<BlackBarSystem>()->titleTimer < 0.0f; },
              [](OverworldScript& s) { s.PressDown({0.0f, 0.0f}); }),
        release,
        After(1, [](OverworldScript& s) { return !s.World().GetSystem<BlackBarSystem>()->titleShown; },
              [&](OverworldScript& s) {
                  seen.titleDismissed = true;
                  s.Mark();
              }),
        // The level runs: the first wave's enemies walk in.
        [&](MenuScript& m) {
            auto& s = static_cast<OverworldScript&>(m);
            if (!s.AnyMoved()) {
                s.Mark();
                return false;
            }
            seen.levelRunning = true;
            seen.hoversInLevel = s.hovers;
            s.Key(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
            return true;
        },
        // Escape: the menu over the frozen level.
        After(1, [](OverworldScript& s) { return s.Pause().menuOpen; },
              [](OverworldScript& s) { s.Key(false, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE); }),
        After(1, always,
              [&](OverworldScript& s) {
                  seen.resumeDrawn = s.Pixel(kResume);
                  s.Mark();
                  s.frame = s.Frame();
              }),
        After(1, [](OverworldScript& s) { return s.SinceMark() >= 10; },
              [&](OverworldScript& s) {
                  seen.frozenUnderMenu = !s.Units().empty() && !s.AnyMoved();
                  seen.frozenFrameUnderMenu = s.Frame() == s.frame;
                  s.PressDown(kOptions);
              }),
        release,
        // The options page: the music a step down, then a step up.
        After(2, [](OverworldScript& s) { return !s.EntitiesWith<PauseOptionConfirmation>().empty(); },
              [&](OverworldScript& s) {
                  seen.optionEntities = s.EntitiesWith<PauseOptionConfirmation>().size();
                  seen.songBefore = s.World().GetSystem<KV::AudioSystem>()->GetSongVolume();
                  s.PressDown(kSongDown);
              }),
        release,
        After(1, [&](OverworldScript& s) { return s.World().GetSystem<KV::AudioSystem>()->GetSongVolume() != seen.songBefore; },
              [&](OverworldScript& s) {
                  seen.songAfterDown = s.World().GetSystem<KV::AudioSystem>()->GetSongVolume();
                  s.PressDown(kSongUp);
              }),
        release,
        After(1, [&](OverworldScript& s) { return s.World().GetSystem<KV::AudioSystem>()->GetSongVolume() != seen.songAfterDown; },
              [&](OverworldScript& s) {
                  seen.songAfterUp = s.World().GetSystem<KV::AudioSystem>()->GetSongVolume();
                  s.PressDown(kOptionsBack);
              }),
        release,
        After(2, [](OverworldScript& s) { return s.EntitiesWith<PauseMarker>().size() == 5; },
              [](OverworldScript& s) { s.PressDown(kResume); }),
        release,
        // Resumed: the units walk again.
        After(1, [](OverworldScript& s) { return !s.Pause().menuOpen; }, [](OverworldScript& s) { s.Mark(); }),
        [&](MenuScript& m) {
            auto& s = static_cast<OverworldScript&>(m);
            if (!s.AnyMoved()) {
                s.Mark();
                return false;
            }
            seen.runningAfterResume = true;
            s.Key(true, SDL_SCANCODE_SPACE, SDLK_SPACE);
            return true;
        },
        // Space: frozen without a menu, and running again on the next Space.
        // (The flag reaches the time scale in the pause menu's next update.)
        After(1, [](OverworldScript& s) { return s.Pause().tacticalPause && KV::GetTimeScale() == 0.0; },
              [](OverworldScript& s) {
                  s.Key(false, SDL_SCANCODE_SPACE, SDLK_SPACE);
                  s.Mark();
              }),
        After(1, [](OverworldScript& s) { return s.SinceMark() >= 10; },
              [&](OverworldScript& s) {
                  seen.frozenUnderSpace = !s.AnyMoved() && s.EntitiesWith<PauseMarker>().empty();
                  s.Key(true, SDL_SCANCODE_SPACE, SDLK_SPACE);
              }),
        After(1, [](OverworldScript& s) { return !s.Pause().tacticalPause; },
              [](OverworldScript& s) {
                  s.Key(false, SDL_SCANCODE_SPACE, SDLK_SPACE);
                  s.Mark();
              }),
        [&](MenuScript& m) {
            auto& s = static_cast<OverworldScript&>(m);
            if (!s.AnyMoved()) {
                s.Mark();
                return false;
            }
            seen.runningAfterSpace = true;
            s.Key(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
            return true;
        },
        // Back to the overworld through the menu's confirmation, once its
        // buttons are all there (built over the level a few updates after
        // the menu opens).
        After(1, [](OverworldScript& s) { return s.Pause().menuOpen; },
              [](OverworldScript& s) { s.Key(false, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE); }),
        After(2, [](OverworldScript& s) { return s.EntitiesWith<PauseMarker>().size() == 5; },
              [](OverworldScript& s) { s.PressDown(kToOverworld); }),
        release,
        After(2, [](OverworldScript& s) { return s.Pause().pageOpen; }, [](OverworldScript& s) { s.PressDown(kYes); }),
        release,
        After(6, [](OverworldScript& s) { return s.Scene() == kOverWorldScene; },
              [&](OverworldScript& s) {
                  seen.inOverworld = !s.Pause().menuOpen && !s.Pause().pageOpen;
                  seen.overworldCentre = s.Pixel({0.0f, 0.0f});
                  s.Close();
              }),
    };
    int code = -1;
    {
        ScriptedGame<OverworldScript> game(&seen, std::move(steps));
        if (game.HasContext())
            code = game.Run();
        else
            ADD_FAILURE() << "no GL context";
    }
    KV::SetTimeScale(1.0);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(seen.timedOut);

    EXPECT_TRUE(seen.reachedOverworld);
    EXPECT_EQ(seen.nodesAfterKey, 3u);
    EXPECT_TRUE(seen.enteredLevel1) << "the level waits behind its chapter card";
    EXPECT_TRUE(seen.titleDismissed);
    EXPECT_TRUE(seen.levelRunning);
    // The pointer never rested on the hand: the cards the level entry makes
    // are not taken for hovered before they are placed.
    EXPECT_EQ(seen.hoversInLevel, 0);

    EXPECT_TRUE(Near(seen.resumeDrawn, PictureCentre("Resources\\UI\\Pause Screen\\Resume.png"), 32))
        << seen.resumeDrawn[0] << "," << seen.resumeDrawn[1] << "," << seen.resumeDrawn[2];
    EXPECT_TRUE(seen.frozenUnderMenu);
    EXPECT_TRUE(seen.frozenFrameUnderMenu);

    EXPECT_EQ(seen.optionEntities, 9u);
    EXPECT_LT(seen.songAfterDown, seen.songBefore);
    EXPECT_NEAR(seen.songBefore - seen.songAfterDown, 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(seen.songAfterUp, seen.songBefore);

    EXPECT_TRUE(seen.runningAfterResume);
    EXPECT_TRUE(seen.frozenUnderSpace);
    EXPECT_TRUE(seen.runningAfterSpace);

    EXPECT_TRUE(seen.inOverworld);
    // Every chapter open: the completed map lies over the scene's own.
    EXPECT_TRUE(Near(seen.overworldCentre, PictureCentre("Resources\\Textures\\Background\\OverworldComplete.png"), 32))
        << seen.overworldCentre[0] << "," << seen.overworldCentre[1] << "," << seen.overworldCentre[2];
}

} // namespace
