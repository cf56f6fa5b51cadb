// The overworld, option and how-to-play screens in the real game, reached from
// the main menu by injected clicks as a player reaches them.
#include "MenuScript.h"

#include "game/events/ChangeScene.h"
#include "game/events/GameScene.h"
#include "game/cutscenes/IntoBGMarker.h"
#include "game/level/BlackScreenFadeSystem.h"
#include "game/level/SceneManager.h"
#include "game/menus/OptionMenuSystem.h"
#include "game/menus/OverworldSystem.h"

#include "kv/audio/AudioSystem.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/ecs/EventManager.h"
#include "kv/gui/GuiCheckBox.h"
#include "kv/gui/GuiWidget.h"
#include "kv/render/Renderer.h"
#include "kv/text/Font.h"
#include "kv/transform/WorldTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace menutest;

constexpr Point kPlay{-460.0f, -230.0f};
constexpr Point kOptions{-230.0f, -230.0f};
constexpr Point kHowToPlay{0.0f, -230.0f};
constexpr Point kTutorialNode{-617.0f, -109.0f};
constexpr Point kSFXDown{80.0f, -135.0f};
constexpr Point kSFXUp{400.0f, -135.0f};
constexpr Point kFullScreen{240.0f, -350.0f};
constexpr Point kHowToPlayBack{-815.0f, 400.0f};
constexpr Point kOptionsBack{-700.0f, 400.0f};
constexpr const char* kTutorialScene = "Resources\\Scenes\\Tutorial2.scene";

// What the scripts saw, read after Run returned.
struct Journey : ScriptOutcome {
    std::vector<std::string> requests; // scene requests and level starts, in order
    std::vector<std::string> scenes;   // the scene manager's scene at each step
    std::vector<std::string> nodes;
    Rgba nodePixel{};
    bool inGame = false;
    int levelFrom = -1; // frames drawn before the level was first seen
    bool fadeOver = false;
    // The level's fade in: the panel's alpha, whether it is placed (drawn),
    // and the frame's brightness, per frame.
    std::vector<float> panelAlphas;
    std::vector<bool> panelPlaced;
    std::vector<int> brightness;
    // The panel's alpha after each update step while it is there.
    std::vector<float> stepAlphas;
    std::vector<float> cardAlphas; // the chapter card's, fading in meanwhile
    std::size_t levelEntities = 0;
    double timeScale = -1.0;
    std::vector<std::string> sfxLabels;
    std::vector<float> sfxVolumes;
    bool checkBoxMatchesWindow = false;
    std::vector<bool> fullscreenAfterClicks;
    // Each switch of the window tried, and what came of it a while later.
    std::vector<std::string> switches;
    Rgba howToPlayPixel{};
    Rgba menuCentre{};
};

// Also writes down every scene request and level start.
class RecordingScript : public MenuScript {
public:
    using MenuScript::MenuScript;
    void OnCreate(std::uint32_t) override
    {
        eventManager->Subscribe(this, &RecordingScript::OnChangeScene);
        eventManager->Subscribe(this, &RecordingScript::OnGameScene);
    }
    void OnChangeScene(EVENT::ChangeScene* e)
    {
        Seen().requests.push_back("ChangeScene " + e->scenePath + (e->inGame ? " inGame" : ""));
    }
    void OnGameScene(EVENT::GameScene* e) { Seen().requests.push_back("GameScene " + e->scenePath); }
    Journey& Seen() { return *static_cast<Journey*>(outcome); }
    // The window covers the screen without a frame exactly while it is full screen.
    bool Fullscreen() const { return platform::GetWindowStyle(window) == platform::WindowStyle::Borderless; }
    void AltEnter()
    {
        for (const SDL_Event& key : eventkit::AltEnter())
            eventkit::Push(key, platform::GetNativeWindowId(window));
    }
    int Updates() const { return updates; }
};

Journey& Seen(MenuScript& s) { return static_cast<RecordingScript&>(s).Seen(); }
std::string CurrentScene(MenuScript& s) { return s.World().GetSystem<SceneManager>()->GetCurrentScene(); }

// The mean of r + g + b over the whole frame (0 to 765).
int Brightness(MenuScript&)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(viewport[2]) * viewport[3] * 4);
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    long long sum = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
    return pixels.empty() ? 0 : static_cast<int>(sum / static_cast<long long>(pixels.size() / 4));
}

// Main menu -> overworld (chapter 1: the "Tutorial" node) -> the tutorial.
// With `watchFade`, the frames after the entry are watched until the level
// has faded in from black.
std::vector<MenuScript::Step> ToTheTutorial(bool watchFade)
{
    std::vector<MenuScript::Step> steps = {
        [](MenuScript& s) {
            s.PressDown(kPlay);
            return true;
        },
        [](MenuScript& s) { return s.Release(); },
        [watchFade](MenuScript& s) {
            if (CurrentScene(s) != OverworldSystem::kOverWorldScene)
                return false;
            Journey& seen = Seen(s);
            seen.scenes.push_back(CurrentScene(s));
            auto* overworld = s.World().GetSystem<OverworldSystem>();
            for (const KV::Entity node : overworld->GetNodeEntities())
                seen.nodes.push_back(s.Entities().GetComponent<KV::COMPONENT::GuiWidget>(node).name);
            seen.nodePixel = s.Pixel(kTutorialNode);
            s.Press(kTutorialNode);
            // A level scene that is not there leaves no camera, and so no
            // frame: the level is looked at from the updates. Frames drawn
            // after the update that first sees it show the level.
            s.everyUpdate = [watchFade](MenuScript& t) {
                Journey& j = Seen(t);
                if (CurrentScene(t) != kTutorialScene)
                    return;
                if (j.levelFrom >= 0) {
                    const auto& panels = t.World().GetSystem<BlackScreenFadeSystem>()->GetFromBlackPanels();
                    if (watchFade && !j.fadeOver && !panels.empty() && t.Entities().IsAlive(panels.front()))
                        j.stepAlphas.push_back(
                            t.Entities().GetComponent<KV::COMPONENT::GuiWidget>(panels.front()).alpha);
                    return;
                }
                j.levelFrom = t.frames;
                j.scenes.push_back(CurrentScene(t));
                j.inGame = t.World().GetSystem<SceneManager>()->IsInGame();
                if (!watchFade)
                    t.Close();
            };
            if (watchFade)
                s.everyFrame = [](MenuScript& t) {
                    Journey& j = Seen(t);
                    if (j.levelFrom < 0 || t.frames <= j.levelFrom || j.fadeOver)
                        return;
                    const auto& panels = t.World().GetSystem<BlackScreenFadeSystem>()->GetFromBlackPanels();
                    // A finished panel is removed at once; its entry goes at the next update.
                    const bool shown = !panels.empty() && t.Entities().IsAlive(panels.front());
                    const float alpha =
                        shown ? t.Entities().GetComponent<KV::COMPONENT::GuiWidget>(panels.front()).alpha : 0.0f;
                    j.panelAlphas.push_back(std::max(alpha, 0.0f));
                    // The panel is drawn from its placement: one it is made
                    // without is given by the transform system two steps on,
                    // and until then it is drawn nowhere.
                    j.panelPlaced.push_back(
                        shown && t.Entities().HasComponent<KV::COMPONENT::WorldTransform>(panels.front()) &&
                        t.Entities().GetComponent<KV::COMPONENT::WorldTransform>(panels.front()).scale.x != 0.0f);
                    j.brightness.push_back(Brightness(t));
                    KV::EntityQuery cards{KV::With<IntoBGMarker>(), KV::With<KV::COMPONENT::Renderer>()};
                    t.Entities().RefreshQuery(cards);
                    const auto card = cards.GetComponents<KV::COMPONENT::Renderer>();
                    j.cardAlphas.push_back(card.empty() ? 0.0f : std::clamp(card.front().alpha, 0.0f, 1.0f));
                    if (!shown || j.panelAlphas.size() >= 400) {
                        j.fadeOver = true;
                        j.levelEntities = t.Entities().GetAliveCount();
                        j.timeScale = KV::GetTimeScale();
                        t.Close();
                    }
                };
            return true;
        },
    };
    return steps;
}

TEST(Overworld, PlayShowsChapterOneAndTheTutorialNodeEntersTheTutorial)
{
    Journey seen;
    {
        ScriptedGame<RecordingScript> game(&seen, ToTheTutorial(false));
        ASSERT_TRUE(game.HasContext());
        game.Run();
    }
    EXPECT_FALSE(seen.timedOut);
    EXPECT_EQ(seen.nodes, std::vector<std::string>{"Tutorial"});
    EXPECT_TRUE(Near(seen.nodePixel, PictureCentre("Resources\\UI\\Node.png"), 40))
        << seen.nodePixel[0] << "," << seen.nodePixel[1] << "," << seen.nodePixel[2];
    ASSERT_EQ(seen.scenes.size(), 2u);
    EXPECT_EQ(seen.scenes[1], kTutorialScene);
    EXPECT_TRUE(seen.inGame);
    const std::vector<std::string> expected = {
        std::string("ChangeScene ") + OverworldSystem::kOverWorldScene,
        std::string("ChangeScene ") + kTutorialScene + " inGame",
        std::string("GameScene ") + kTutorialScene,
    };
    EXPECT_EQ(seen.requests, expected);
}

// Needs the tutorial's scene file: its systems run and it fades in from black
// over successive frames.
TEST(Overworld, TheTutorialFadesInFromBlackWithItsSystemsRunning)
{
    if (!std::filesystem::exists(platform::ExecutableFolder() + "/" + platform::NativePath(kTutorialScene)))
        GTEST_SKIP() << "Resources/Scenes/Tutorial2.scene is not there yet";
    Journey seen;
    {
        ScriptedGame<RecordingScript> game(&seen, ToTheTutorial(true));
        ASSERT_TRUE(game.HasContext());
        game.Run();
    }
    EXPECT_FALSE(seen.timedOut);
    // Step by step the panel goes from black to clear by half of each fixed
    // step, two seconds in all, however the frames fall between the steps.
    const float step = 0.5f * static_cast<float>(KV::GetFixedTimeStep());
    ASSERT_FALSE(seen.stepAlphas.empty());
    EXPECT_LE(seen.stepAlphas.front(), 1.0f);
    EXPECT_GE(seen.stepAlphas.front(), 1.0f - 2.0f * step - 1e-4f) << "the panel starts black";
    for (std::size_t i = 1; i < seen.stepAlphas.size(); ++i)
        EXPECT_NEAR(seen.stepAlphas[i - 1] - seen.stepAlphas[i], step, 1e-4f) << "step " << i;
    EXPECT_LE(seen.stepAlphas.back(), step + 1e-3f) << "it runs down to clear";
    EXPECT_NEAR(static_cast<double>(seen.stepAlphas.size()), 1.0 / step, 3.0);
    // The loop runs one step a pass (a stepped clock): a frame follows every
    // step of the fade, and each is read against the panel as it found it.
    EXPECT_NEAR(static_cast<double>(seen.panelAlphas.size()), static_cast<double>(seen.stepAlphas.size()), 2.0);
    ASSERT_GE(seen.panelAlphas.size(), 2u);
    ASSERT_EQ(seen.panelPlaced.size(), seen.panelAlphas.size());
    for (std::size_t i = 1; i < seen.panelAlphas.size(); ++i)
        EXPECT_LE(seen.panelAlphas[i], seen.panelAlphas[i - 1]) << "frame " << i;
    EXPECT_EQ(seen.panelAlphas.back(), 0.0f) << "the panel is gone at the end";
    // The panel is placed when it is made: no frame after the entry shows
    // the level without it, the first one (one step after the load) included.
    for (std::size_t i = 0; i + 1 < seen.panelPlaced.size(); ++i)
        EXPECT_TRUE(seen.panelPlaced[i]) << "frame " << i << " drawn without the panel";
    const double shown = seen.brightness.back();
    EXPECT_GT(shown, 8.0) << "the level is drawn once the fade is over";
    // Each frame shows the level darkened by the panel over it (a panel at
    // z 1 clipped by the level camera's depth range would leave it bright).
    // Under the panel the still level and its chapter card, fading in at the
    // same time, mix by the card's alpha c: the level's brightness is
    // F + (C - F) c for the field's F and the card's C, fitted over the frames.
    ASSERT_EQ(seen.cardAlphas.size(), seen.brightness.size());
    double saa = 0, sab = 0, sbb = 0, say = 0, sby = 0;
    const auto drawnAlpha = [&seen](std::size_t i) { return seen.panelPlaced[i] ? seen.panelAlphas[i] : 0.0; };
    for (std::size_t i = 0; i < seen.brightness.size(); ++i) {
        const double dark = 1.0 - drawnAlpha(i);
        const double a = dark * (1.0 - seen.cardAlphas[i]), b = dark * seen.cardAlphas[i];
        saa += a * a;
        sab += a * b;
        sbb += b * b;
        say += a * seen.brightness[i];
        sby += b * seen.brightness[i];
    }
    const double det = saa * sbb - sab * sab;
    ASSERT_GT(std::abs(det), 1e-9) << "the card's alpha and the panel's vary together";
    const double field = (say * sbb - sby * sab) / det, card = (saa * sby - sab * say) / det;
    for (std::size_t i = 0; i < seen.brightness.size(); ++i) {
        const double level = field + (card - field) * seen.cardAlphas[i];
        EXPECT_NEAR(seen.brightness[i], level * (1.0 - drawnAlpha(i)), std::max(4.0, level * 0.1))
            << "frame " << i << ", panel alpha " << seen.panelAlphas[i] << (seen.panelPlaced[i] ? "" : " (not placed)")
            << ", card alpha " << seen.cardAlphas[i]
            << "; field " << field << ", card " << card;
    }
    EXPECT_GT(seen.levelEntities, 0u);
    // The fade runs on the plain step while the level waits, paused, behind
    // its chapter title for the first click.
    EXPECT_EQ(seen.timeScale, 0.0);
}

TEST(OptionScreen, SFXButtonsChangeTheLabelAndTheEffectsVolume)
{
    Journey seen;
    auto record = [](MenuScript& s) {
        Journey& j = Seen(s);
        auto* options = s.World().GetSystem<OptionMenuSystem>();
        j.sfxLabels.push_back(s.Entities().GetComponent<KV::COMPONENT::Font>(options->GetSFXLabel()).text);
        j.sfxVolumes.push_back(s.World().GetSystem<KV::AudioSystem>()->GetSFXVolume());
    };
    std::vector<MenuScript::Step> steps = {
        [](MenuScript& s) {
            s.Press(kOptions);
            return true;
        },
        [record](MenuScript& s) {
            Seen(s).scenes.push_back(CurrentScene(s));
            record(s);
            // The check box shows the window's state.
            bool matches = false;
            for (const KV::Entity e : s.EntitiesWith<KV::COMPONENT::GuiCheckBox>())
                if (std::string(s.Entities().GetComponent<KV::COMPONENT::GuiWidget>(e).name) == "OFullScren")
                    matches = s.Entities().GetComponent<KV::COMPONENT::GuiCheckBox>(e).checked ==
                              static_cast<RecordingScript&>(s).Fullscreen();
            Seen(s).checkBoxMatchesWindow = matches;
            s.Press(kSFXDown);
            return true;
        },
        [record](MenuScript& s) {
            record(s);
            s.Press(kSFXUp);
            return true;
        },
        [record](MenuScript& s) {
            record(s);
            Seen(s).fullscreenAfterClicks.push_back(static_cast<RecordingScript&>(s).Fullscreen());
            s.Press(kFullScreen);
            return true;
        },
        [](MenuScript& s) {
            Seen(s).fullscreenAfterClicks.push_back(static_cast<RecordingScript&>(s).Fullscreen());
            s.Press(kFullScreen);
            return true;
        },
        [](MenuScript& s) {
            Seen(s).fullscreenAfterClicks.push_back(static_cast<RecordingScript&>(s).Fullscreen());
            s.Close();
            return true;
        },
    };
    {
        ScriptedGame<RecordingScript> game(&seen, std::move(steps));
        ASSERT_TRUE(game.HasContext());
        game.Run();
    }
    EXPECT_FALSE(seen.timedOut);
    EXPECT_EQ(seen.scenes, std::vector<std::string>{OptionMenuSystem::kOptionScene});
    EXPECT_TRUE(seen.checkBoxMatchesWindow);
    EXPECT_EQ(seen.sfxLabels, (std::vector<std::string>{"10", "9", "10"}));
    ASSERT_EQ(seen.sfxVolumes.size(), 3u);
    EXPECT_FLOAT_EQ(seen.sfxVolumes[0], 1.0f);
    EXPECT_FLOAT_EQ(seen.sfxVolumes[1], 0.9f);
    EXPECT_FLOAT_EQ(seen.sfxVolumes[2], 1.0f);
    // Each click on the check box switches the window in the next update.
    EXPECT_EQ(seen.fullscreenAfterClicks, (std::vector<bool>{false, true, false}));
}

// Alt+Enter switches the window on every screen: the main menu, the option
// screen (whose box then shows the window as it is, and is not undone by it),
// the main menu again after the options, and the overworld. A click on the box
// switches it too.
TEST(OptionScreen, AltEnterSwitchesTheWindowOnEveryScreenAndTheBoxShowsIt)
{
    struct Watch {
        bool before = false;
        int from = 0;
    };
    auto watch = std::make_shared<Watch>();
    // Marks the window's state before a switch is asked for.
    const auto mark = [watch](MenuScript& s) {
        auto& r = static_cast<RecordingScript&>(s);
        watch->before = r.Fullscreen();
        watch->from = r.Updates();
    };
    // Long enough after the switch for every update to have had its say.
    const auto settled = [watch](MenuScript& s) { return static_cast<RecordingScript&>(s).Updates() >= watch->from + 30; };
    const auto record = [watch](MenuScript& s, const std::string& where) {
        auto& r = static_cast<RecordingScript&>(s);
        const bool now = r.Fullscreen();
        std::string line = where + (now != watch->before ? ": switched" : ": stayed");
        for (const KV::Entity e : s.EntitiesWith<KV::COMPONENT::GuiCheckBox>())
            if (std::string(s.Entities().GetComponent<KV::COMPONENT::GuiWidget>(e).name) == "OFullScren")
                line += s.Entities().GetComponent<KV::COMPONENT::GuiCheckBox>(e).checked == now
                            ? ", the box shows it"
                            : ", the box shows the other state";
        Seen(s).switches.push_back(line);
    };
    const auto altEnter = [mark](MenuScript& s) {
        mark(s);
        static_cast<RecordingScript&>(s).AltEnter();
    };
    using Action = std::function<void(MenuScript&)>;
    // Once the scene is the one named: the action.
    const auto in = [](const char* scene, Action action) -> MenuScript::Step {
        return [=](MenuScript& s) {
            if (CurrentScene(s) != scene)
                return false;
            action(s);
            return true;
        };
    };
    // Once the last switch has settled: what came of it, then the action.
    const auto settledThen = [=](const char* where, Action action) -> MenuScript::Step {
        return [=](MenuScript& s) {
            if (!settled(s))
                return false;
            record(s, where);
            action(s);
            return true;
        };
    };
    const auto press = [](Point at) { return [at](MenuScript& s) { s.Press(at); }; };

    Journey seen;
    std::vector<MenuScript::Step> steps = {
        [=](MenuScript& s) {
            altEnter(s);
            return true;
        },
        settledThen("main menu", altEnter),
        settledThen("main menu", press(kOptions)),
        in(OptionMenuSystem::kOptionScene, altEnter),
        settledThen("options", altEnter),
        settledThen("options",
                    [=](MenuScript& s) {
                        mark(s);
                        s.Press(kFullScreen);
                    }),
        settledThen("options, the box clicked", press(kOptionsBack)),
        in("Resources\\Scenes\\MainMenu.scene", altEnter),
        settledThen("main menu after the options", [](MenuScript& s) { s.PressDown(kPlay); }),
        [](MenuScript& s) { return s.Release(); },
        in(OverworldSystem::kOverWorldScene, altEnter),
        settledThen("overworld", altEnter),
        settledThen("overworld", [](MenuScript& s) { s.Close(); }),
    };
    {
        ScriptedGame<RecordingScript> game(&seen, std::move(steps));
        ASSERT_TRUE(game.HasContext());
        game.Run();
    }
    EXPECT_FALSE(seen.timedOut);
    const std::vector<std::string> expected = {
        "main menu: switched",
        "main menu: switched",
        "options: switched, the box shows it",
        "options: switched, the box shows it",
        "options, the box clicked: switched, the box shows it",
        "main menu after the options: switched",
        "overworld: switched",
        "overworld: switched",
    };
    EXPECT_EQ(seen.switches, expected);
}

TEST(HowToPlayScreen, ShowsTheInstructionsAndBackReturnsToTheMainMenu)
{
    // A spot of the picture's plain margin, and the same spot on screen.
    constexpr Point kMargin{-900.0f, -300.0f};
    Journey seen;
    std::vector<MenuScript::Step> steps = {
        [](MenuScript& s) {
            s.Press(kHowToPlay);
            return true;
        },
        [kMargin](MenuScript& s) {
            Seen(s).scenes.push_back(CurrentScene(s));
            Seen(s).howToPlayPixel = s.Pixel(kMargin);
            s.Press(kHowToPlayBack);
            return true;
        },
        [](MenuScript& s) {
            Seen(s).scenes.push_back(CurrentScene(s));
            Seen(s).menuCentre = s.Pixel({0.0f, 0.0f});
            s.Close();
            return true;
        },
    };
    {
        ScriptedGame<RecordingScript> game(&seen, std::move(steps));
        ASSERT_TRUE(game.HasContext());
        game.Run();
    }
    EXPECT_FALSE(seen.timedOut);
    EXPECT_EQ(seen.scenes, (std::vector<std::string>{"Resources\\Scenes\\HowToPlayScreen.scene",
                                                     "Resources\\Scenes\\MainMenu.scene"}));
    EXPECT_TRUE(Near(seen.howToPlayPixel,
                     PictureAt("Resources\\UI\\HowScreen.png", (960.0f + kMargin.x) / 1920.0f,
                               (540.0f - kMargin.y) / 1080.0f)));
    EXPECT_TRUE(Near(seen.menuCentre, PictureCentre("Resources\\Textures\\Background\\MainMenuBackground.png")));
}

} // namespace
