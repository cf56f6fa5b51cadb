// The click on a level's node, as a player makes it, in the real game: the
// press goes through the window's queue to the overworld's node, whose
// handler loads the level inside that very pass, and the button comes up only
// later, after a short click or a long hold. The press belongs to the
// overworld: the level must open on its chapter card over a paused battle,
// take neither the press nor its release for a click on the card, the hand or
// anything else of its own, and wait for the player's next click.
//
// Also the fade from black that opens the level, read back frame by frame
// while the level's first cutscene pans the camera under it: every pixel of
// the screen is dimmed by it, the screen's edges as much as its middle.
#include "game/level/LevelEntry.h"
#include "game/menus/MenuScript.h"

#include "game/cards/CardUsed.h"
#include "game/cards/CharacterController.h"
#include "game/cutscenes/BlackBarSystem.h"
#include "game/cutscenes/IntoBGMarker.h"
#include "game/events/BlackBarEnd.h"
#include "game/events/CutsceneStart.h"
#include "game/level/BlackFadeComponent.h"
#include "game/level/SceneManager.h"
#include "game/menus/OverworldSystem.h"

#include "kv/core/GameClock.h"
#include "kv/core/TimeSource.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/ecs/EventManager.h"
#include "kv/gui/GuiWidget.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/transform/Transform.h"

#include "platform/EventKit.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace menutest;
using namespace KV;
using namespace KV::COMPONENT;

constexpr Point kPlay{-460.0f, -230.0f};
constexpr Point kOnTheBoard{0.0f, 100.0f}; // where the player clicks on the level
// The pointer waits at the top of the screen, clear of the card's lettering
// and of the hand.
constexpr Point kPointerAway{0.0f, 520.0f};
constexpr int kStepsPerSecond = 60;
constexpr std::int64_t kStepNanoseconds = 16'666'667;

Point NodePoint(const std::string& name)
{
    for (const OverworldSystem::Node& node : OverworldSystem::kNodes)
        if (node.name == name)
            return {node.x, node.y};
    return {0.0f, 0.0f};
}

// ---------------------------------------------------------------------------
// The node's press. The test runs the game's main loop pass by pass on a
// hand-driven clock. A pass dispatches one window message and runs the steps
// the clock says are due: one, or none when the message comes between two
// steps, which is how a player's clicks mostly come. With a step, the game's
// systems see the press before the overworld's node does; without, the node
// loads the level first and the level's systems meet the button already down.

class DrivenGame : public leveltest::LevelGame {
public:
    bool Pass() { return RunPass(); }
};

struct PressCase {
    const char* node;
    const char* scene;
    bool betweenSteps; // the node's press arrives between two steps
    int holdSteps;     // steps of game time the button stays down in the level
};

void PrintTo(const PressCase& c, std::ostream* out)
{
    *out << c.node << ", pressed " << (c.betweenSteps ? "between steps" : "with a step") << ", held "
         << c.holdSteps << " steps";
}

class NodePress : public ::testing::TestWithParam<PressCase> {
protected:
    void SetUp() override
    {
        clock = std::make_unique<KV::ManualTimeSource>(std::int64_t{1'000'000'000});
        KV::SetTimeSource(clock.get());
        KV::ResetFrameTimer();
        KV::SetMouseButtons(0);
        game = std::make_unique<DrivenGame>();
        ASSERT_TRUE(game->HasContext());
        focus = std::make_unique<eventkit::ScriptedFocusOnly>(); // other tests' windows share the display
        game->Start(1);
        EventManager& events = *game->GetWorld().GetSystem<EventManager>();
        events.Subscribe(this, &NodePress::OnCutsceneStart);
        events.Subscribe(this, &NodePress::OnCardUsed);
        events.Subscribe(this, &NodePress::OnBlackBarEnd);
    }
    void TearDown() override
    {
        game.reset();
        focus.reset();
        KV::SetTimeSource(nullptr);
        KV::ResetFrameTimer();
        KV::SetTimeScale(1.0);
        KV::SetMouseButtons(0);
    }

    void OnCutsceneStart(CutsceneStart*) { ++(clickedAgain ? cutsceneStarts : cutsceneStartsBeforeClick); }
    void OnCardUsed(CardUsed*) { ++cardsUsed; }
    void OnBlackBarEnd(BlackBarEnd*) { ++titleEnds; }

    // A pass over one fixed step of game time.
    void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            clock->Advance(kStepNanoseconds);
            game->Pass();
            Watch();
        }
    }
    // A pass with no step due: it only answers a message.
    void Between()
    {
        game->Pass();
        Watch();
    }
    template <class Done>
    bool StepUntil(Done done, int limit)
    {
        for (int i = 0; i < limit && !done(); ++i)
            Step();
        return done();
    }
    void Push(const SDL_Event& event)
    {
        eventkit::Push(event, platform::GetNativeWindowId(game->GetWindow().GetHandle()));
    }
    std::pair<int, int> WindowPoint(Point at) const
    {
        const float w = static_cast<float>(game->GetWindow().GetClientWidth());
        const float h = static_cast<float>(game->GetWindow().GetClientHeight());
        return {static_cast<int>(w / 2.0f + at.x * w / 1920.0f), static_cast<int>(h / 2.0f - at.y * h / 1080.0f)};
    }
    void PressAt(Point at)
    {
        const auto [x, y] = WindowPoint(at);
        Push(eventkit::Motion(x, y));
        Push(eventkit::Button(true, SDL_BUTTON_LEFT, x, y));
    }
    void ReleaseAt(Point at)
    {
        const auto [x, y] = WindowPoint(at);
        Push(eventkit::Button(false, SDL_BUTTON_LEFT, x, y));
        const auto [ax, ay] = WindowPoint(kPointerAway);
        Push(eventkit::Motion(ax, ay));
    }
    // A click on the level: the press, two steps, the release.
    void ClickAt(Point at)
    {
        PressAt(at);
        Step(4);
        ReleaseAt(at);
        Step(4);
    }

    // After every pass in the level, until the player's next click: the card
    // is up over a battle whose time stands still, and no card is taken up.
    void Watch()
    {
        if (clickedAgain || game->CurrentScene() != GetParam().scene)
            return;
        const int step = levelPasses++;
        const BlackBarSystem* title = game->GetWorld().GetSystem<BlackBarSystem>();
        const auto* controller = game->GetWorld().GetSystem<Editor::Card::CharacterController>();
        EntityQuery cards{With<IntoBGMarker>()};
        game->GetWorld().GetSystem<EntityManager>()->RefreshQuery(cards);
        const auto fault = [&](int& count, const std::string& what) {
            if (++count, faults.size() < 8)
                faults.push_back("level pass " + std::to_string(step) + ": " + what);
        };
        if (!title || !title->titleShown || cards.GetEntities().empty())
            fault(cardMissing, "the chapter card is not up");
        if (KV::GetTimeScale() != 0.0)
            fault(timeRunning, "game time runs (time scale " + std::to_string(KV::GetTimeScale()) + ")");
        if (title && title->titleTimer != BlackBarSystem::TitleWait)
            fault(waitAdvanced, "the card's wait ran down to " + std::to_string(title->titleTimer) + " s");
        if (title && title->barsEntering)
            fault(barsMoving, "the letterbox bars slide in");
        if (controller && controller->IsCardSelected())
            fault(cardSelected, "a card of the hand is taken up");
    }

    std::unique_ptr<KV::ManualTimeSource> clock;
    std::unique_ptr<DrivenGame> game;
    std::unique_ptr<eventkit::ScriptedFocusOnly> focus;

    bool clickedAgain = false;
    int levelPasses = 0;
    int cardMissing = 0, timeRunning = 0, waitAdvanced = 0, barsMoving = 0, cardSelected = 0;
    std::vector<std::string> faults;
    int cutsceneStartsBeforeClick = 0, cutsceneStarts = 0, cardsUsed = 0, titleEnds = 0;
};

TEST_P(NodePress, OpensTheLevelOnItsCardOverAPausedBattleUntilTheNextClick)
{
    const PressCase& c = GetParam();
    testing::internal::CaptureStdout();
    // The main menu's "Play", to the overworld with every chapter open.
    game->GetWorld().GetSystem<OverworldSystem>()->SetProgress(4);
    Step(5);
    PressAt(kPlay);
    const bool overworld = StepUntil(
        [&] {
            return game->CurrentScene() == OverworldSystem::kOverWorldScene &&
                   game->GetWorld().GetSystem<OverworldSystem>()->GetNodeEntities().size() >= 3;
        },
        240);
    ReleaseAt(kPlay);
    Step(10);

    // The node's press: its two messages (the move, the press) in passes of
    // their own, between steps or each with a step.
    PressAt(NodePoint(c.node));
    for (int i = 0; i < 4 && game->CurrentScene() != c.scene; ++i)
        c.betweenSteps ? Between() : Step();
    const bool entered = game->CurrentScene() == c.scene;
    // Held, let go, and the level left alone for a second.
    Step(c.holdSteps);
    ReleaseAt(NodePoint(c.node));
    Step(kStepsPerSecond);
    const bool upAfterRelease = game->GetWorld().GetSystem<BlackBarSystem>()->titleShown;

    // The next click lets time run; after the card's wait, one more puts it away.
    clickedAgain = true;
    ClickAt(kOnTheBoard);
    const BlackBarSystem* title = game->GetWorld().GetSystem<BlackBarSystem>();
    const bool timeRan = KV::GetTimeScale() > 0.0 && title->titleTimer < BlackBarSystem::TitleWait;
    const bool waitOver = StepUntil([&] { return title->titleTimer < -0.1f; }, 10 * kStepsPerSecond);
    ClickAt(kOnTheBoard);
    EntityQuery cards{With<IntoBGMarker>()};
    game->GetWorld().GetSystem<EntityManager>()->RefreshQuery(cards);
    const bool dismissed = titleEnds == 1 && !title->titleShown && cards.GetEntities().empty();
    const std::string printed = testing::internal::GetCapturedStdout();

    ASSERT_TRUE(overworld) << "the overworld and its nodes never came";
    ASSERT_TRUE(entered) << "the node's press did not load " << c.scene;
    std::string first;
    for (const std::string& f : faults)
        first += "\n  " + f;
    // From the level's first pass to the next click: the card up, time held.
    EXPECT_TRUE(upAfterRelease) << "the card was gone a second after the node's button came up";
    EXPECT_EQ(cardMissing, 0) << first;
    EXPECT_EQ(timeRunning, 0) << first;
    EXPECT_EQ(waitAdvanced, 0) << first;
    EXPECT_EQ(barsMoving, 0) << first;
    EXPECT_EQ(cutsceneStartsBeforeClick, 0) << "the level's first cutscene started before the next click";
    // Neither the press nor its release touched the hand.
    EXPECT_EQ(cardSelected, 0) << first;
    EXPECT_EQ(cardsUsed, 0) << "a card was played";
    EXPECT_EQ(printed.find("CardSelected"), std::string::npos) << "the hand took up a card";
    // The next click lets time run, as it always did, the level's first
    // cutscene starts, and a click after the card's wait puts the card away.
    EXPECT_TRUE(timeRan) << "the next click did not let time run";
    EXPECT_TRUE(waitOver);
    EXPECT_GE(cutsceneStarts, 1) << "the level's first cutscene never started";
    EXPECT_TRUE(dismissed) << "the card was not put away by the click after its wait";
    EXPECT_GE(levelPasses, c.holdSteps + kStepsPerSecond);
}

// A short click (0.04 s), an ordinary one (0.3 s) and a long hold (3 s) on
// the node of a level with a hand, the press arriving between two steps as
// in the running program; the same click with the press in a step of its
// own; and the tutorial's node.
INSTANTIATE_TEST_SUITE_P(
    Levels, NodePress,
    ::testing::Values(PressCase{"Level1", "Resources\\Scenes\\Level1.scene", true, 2},
                      PressCase{"Level1", "Resources\\Scenes\\Level1.scene", true, 18},
                      PressCase{"Level1", "Resources\\Scenes\\Level1.scene", true, 3 * kStepsPerSecond},
                      PressCase{"Level1", "Resources\\Scenes\\Level1.scene", false, 18},
                      PressCase{"Tutorial", "Resources\\Scenes\\Tutorial2.scene", true, 18}),
    [](const ::testing::TestParamInfo<PressCase>& info) {
        return std::string(info.param.node) + (info.param.betweenSteps ? "PressedBetweenSteps" : "PressedInAStep") +
               "Held" + std::to_string(info.param.holdSteps) + "Steps";
    });

// ---------------------------------------------------------------------------
// The fade from black over the level's opening, in the game's own loop on a
// stepped clock (ScriptedGame). The script reads each frame twice: at the end
// of the first draw pass (every sprite and text drawn, the chapter card among
// them) and at the end of the second, after the GUI has laid the fade's black
// panel over it. Where the panel lies, every pixel is the first reading times
// (1 - the panel's alpha); a column of the screen whose pixels kept their
// brightness was left out of the dimming.

std::string CurrentScene(MenuScript& s)
{
    const SceneManager* scenes = s.World().GetSystem<SceneManager>();
    return scenes ? scenes->GetCurrentScene() : std::string();
}

// A script that can also move the pointer without a click.
class OpeningScript : public MenuScript {
public:
    using MenuScript::MenuScript;
    void PointerTo(Point at)
    {
        const auto [x, y] = WindowPoint(at);
        eventkit::Push(eventkit::Motion(x, y), platform::GetNativeWindowId(window));
    }
};

struct Dimming : ScriptOutcome {
    int frames = 0;            // frames read with the fade up
    int framesWithAGap = 0;    // of them, frames with columns left out
    int widestLeft = 0;        // the widest run of such columns at the left edge, pixels
    int widestRight = 0;       // and at the right edge
    float cameraStart = 0.0f;  // the camera's x when the level came up
    float panned = 0.0f;       // the farthest it went from there while the fade was up
    bool cameraKnown = false;
    std::vector<std::string> firstGaps;
    bool done = false;
};

class DimmingScript : public OpeningScript {
public:
    using OpeningScript::OpeningScript;
    Dimming& Watched() { return *static_cast<Dimming*>(outcome); }

    bool watching = false;

    void OnRender() override
    {
        fadeAlpha = -1.0f;
        if (!watching || CurrentScene(*this) != "Resources\\Scenes\\Level1.scene")
            return;
        const std::vector<Entity> panels = EntitiesWith<BlackFadeComponent>();
        if (panels.empty())
            return;
        fadeAlpha = entityManager->GetComponent<GuiWidget>(panels.front()).alpha;
        glGetIntegerv(GL_VIEWPORT, viewport);
        before.resize(static_cast<std::size_t>(viewport[2]) * static_cast<std::size_t>(viewport[3]) * 4);
        glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, before.data());
    }

    void OnPostRender() override
    {
        if (fadeAlpha > 0.0f)
            Compare();
        MenuScript::OnPostRender();
    }

private:
    void Compare()
    {
        Dimming& o = Watched();
        // The camera's way from where the level put it.
        KV::EntityQuery eyes{With<Camera>(), With<TAG::GameCamera>(), With<Transform>()};
        entityManager->RefreshQuery(eyes);
        if (!eyes.GetEntities().empty()) {
            const float x = entityManager->GetComponent<Transform>(eyes.GetEntities().front()).position.x;
            if (!o.cameraKnown) {
                o.cameraStart = x;
                o.cameraKnown = true;
            }
            o.panned = std::max(o.panned, std::abs(x - o.cameraStart));
        }
        // A change of under two levels is lost to rounding: such a fade is
        // not looked at.
        if (fadeAlpha < 0.02f)
            return;
        const int w = viewport[2], h = viewport[3];
        std::vector<unsigned char> after(before.size());
        glReadPixels(viewport[0], viewport[1], w, h, GL_RGBA, GL_UNSIGNED_BYTE, after.data());
        // The pointer is drawn after the panel: its corner of the screen is
        // left out of the sums.
        const MouseState mouse = GetMouseSnapshot();
        std::vector<int> gaps;
        for (int x = 0; x < w; ++x) {
            double sumBefore = 0.0, sumAfter = 0.0;
            for (int y = 0; y < h; ++y) {
                const int fromTop = h - 1 - y;
                if (std::abs(x - mouse.x) < 64 && std::abs(fromTop - mouse.y) < 64)
                    continue;
                const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                        static_cast<std::size_t>(x)) * 4;
                for (int c = 0; c < 3; ++c) {
                    sumBefore += before[at + static_cast<std::size_t>(c)];
                    sumAfter += after[at + static_cast<std::size_t>(c)];
                }
            }
            // Too dark a column cannot show its dimming.
            if (sumBefore * fadeAlpha < 4.0 * h)
                continue;
            // Dimmed, it keeps (1 - alpha) of its light; a column that kept
            // more than half of what the panel takes was left out.
            if (sumAfter > sumBefore * (1.0 - fadeAlpha / 2.0))
                gaps.push_back(x);
        }
        ++o.frames;
        if (gaps.empty())
            return;
        ++o.framesWithAGap;
        int left = 0, right = 0;
        while (left < static_cast<int>(gaps.size()) && gaps[static_cast<std::size_t>(left)] == left)
            ++left;
        while (right < static_cast<int>(gaps.size()) &&
               gaps[gaps.size() - 1 - static_cast<std::size_t>(right)] == w - 1 - right)
            ++right;
        o.widestLeft = std::max(o.widestLeft, left);
        o.widestRight = std::max(o.widestRight, right);
        if (o.firstGaps.size() < 6) {
            std::ostringstream line;
            line << "fade alpha " << fadeAlpha << ", camera " << o.panned << " units from its start: "
                 << gaps.size() << " columns left out, from x " << gaps.front() << " to " << gaps.back();
            o.firstGaps.push_back(line.str());
        }
    }

    float fadeAlpha = -1.0f;
    GLint viewport[4] = {};
    std::vector<unsigned char> before;
};

// The level entered from its node with a short click, and time let run by
// the very next click, so that the level's first cutscene pans the camera
// while the fade is still up; watched until the fade has gone.
std::vector<MenuScript::Step> EnterAndLetTimeRunAtOnce()
{
    return {
        [](MenuScript& s) {
            s.World().GetSystem<OverworldSystem>()->SetProgress(4);
            s.PressDown(kPlay);
            return true;
        },
        [](MenuScript& s) { return s.Release(); },
        [](MenuScript& s) {
            if (CurrentScene(s) != OverworldSystem::kOverWorldScene ||
                s.World().GetSystem<OverworldSystem>()->GetNodeEntities().size() < 3)
                return false;
            s.PressDown(NodePoint("Level1"));
            static_cast<DimmingScript&>(s).watching = true;
            return true;
        },
        [](MenuScript& s) { return s.Release(); },
        [](MenuScript& s) {
            s.PressDown(kOnTheBoard);
            return true;
        },
        [](MenuScript& s) {
            if (!s.Release())
                return false;
            static_cast<OpeningScript&>(s).PointerTo(kPointerAway);
            return true;
        },
        [](MenuScript& s) {
            if (!s.EntitiesWith<BlackFadeComponent>().empty())
                return false;
            static_cast<DimmingScript&>(s).Watched().done = true;
            s.Close();
            return true;
        },
    };
}

TEST(LevelOpeningFade, DimsTheWholeScreenWhileTheCameraPans)
{
    Dimming seen;
    {
        ScriptedGame<DimmingScript> game(&seen, EnterAndLetTimeRunAtOnce());
        ASSERT_TRUE(game.HasContext());
        game.Run();
    }
    EXPECT_FALSE(seen.timedOut);
    EXPECT_TRUE(seen.done);
    // The fade was read over most of its course, and the camera went farther
    // than the margin a panel centred on its first place would have had.
    EXPECT_GE(seen.frames, 90);
    EXPECT_GT(seen.panned, 320.0f) << "the camera did not pan while the fade was up";
    std::string gaps;
    for (const std::string& g : seen.firstGaps)
        gaps += "\n  " + g;
    EXPECT_EQ(seen.framesWithAGap, 0) << "of " << seen.frames << " frames; the widest strip left out: "
                                      << seen.widestLeft << " px at the left edge, " << seen.widestRight
                                      << " px at the right" << gaps;
    std::cout << seen.frames << " frames read with the fade up; the camera panned " << seen.panned
              << " units meanwhile" << std::endl;
}

} // namespace
