// The scripted tutorial of the first level, step by step, in a card-play world
// with the card dock, the card pulse and the spawner: the awaited events are
// published by the test, pages are dismissed through the mouse snapshot.
#include "game/cards/CardPlayWorld.h"

#include "game/cards/CardDockSystem.h"
#include "game/cards/CardPulseSystem.h"
#include "game/cards/CardUsedDestruct.h"
#include "game/cards/InfoBoxCloseEvent.h"
#include "game/cards/InfoBoxOutEvent.h"
#include "game/cards/ToolTipOutEvent.h"
#include "game/events/BlackBarEnd.h"
#include "game/level/SpawnerSystem.h"
#include "game/level/TutorialSystem.h"

#include "kv/board/AIData.h"
#include "kv/board/Stats.h"
#include "kv/ecs/Disabled.h"
#include "kv/text/Font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace cardtest;
using namespace Editor::Card;

constexpr const char* kTutorial2 = "Resources\\Scenes\\Tutorial2.scene";
// Half of kSecond is the half second a page must stay up before a press can dismiss it.
constexpr int kSecond = 60; // fixed steps of 1/60 s

// A card-play world with the dock, the pulses, the spawner and the tutorial system, two allies and
// an enemy; one Step lets the systems see the units before any entry.
class TutorialScript : public CardPlayWorld {
protected:
    void SetUp() override
    {
        CardPlayWorld::SetUp();
        dock = world->AddSystem<CardDockSystem>();
        pulses = world->AddSystem<CardPulseSystem>();
        spawner = world->AddSystem<SpawnerSystem>();
        tutorial = world->AddSystem<TutorialSystem>();
        warrior = AddAlly(ClassType::Warrior, 2, 2);
        ranger = AddAlly(ClassType::CrossbowMan, 1, 4);
        enemy = AddEnemy(10, 3);
        Step();
    }

    // A fresh entry: the units as the scene has them.
    void EnterTutorial()
    {
        // Restores the enemy's health and turns the ranger's AI off, undoing what steps 12 and 15
        // change, so each entry in the leaving test starts from the same units.
        Stats stats = entities->GetComponent<Stats>(enemy);
        stats.CurrentHealth = stats.BaseHealth;
        entities->SetComponent(enemy, stats);
        AIData ai = entities->GetComponent<AIData>(ranger);
        ai.IsActive = false;
        entities->SetComponent(ranger, ai);
        events->Publish(EventManager::New<::EVENT::ChangeScene>(kTutorial2, true, false));
        events->Publish(EventManager::New<::EVENT::GameScene>(kTutorial2));
    }
    // Level1 stands for any other scene; the script drops to step 0 on it.
    void Leave() { events->Publish(EventManager::New<::EVENT::ChangeScene>("Resources\\Scenes\\Level1.scene", true, false)); }

    // A removed entity counts as hidden as well as a disabled one.
    bool Visible(Entity e) { return entities->IsAlive(e) && !entities->HasComponent<KV::COMPONENT::TAG::Disabled>(e); }
    // A page is up only when both the text and its pop-up box are shown.
    bool PageUp() { return Visible(tutorial->GetTextEntity()) && Visible(tutorial->GetPopUpEntity()); }
    std::string PageText() { return entities->GetComponent<Font>(tutorial->GetTextEntity()).text; }
    std::string HintTexture() { return std::string(entities->GetComponent<Renderer>(tutorial->GetHintEntity()).texture); }
    std::vector<CardKind> Hand()
    {
        std::vector<CardKind> kinds;
        for (const Card& card : controller->hand.cards)
            kinds.push_back(card.kind);
        return kinds;
    }

    // Holds the left button down until the page goes (or gives way to the
    // next one); the steps it took.
    int Dismiss()
    {
        SetMouseButtons(1);
        const std::string text = PageText();
        int steps = 0;
        while (tutorial->IsShown() && PageText() == text && steps < 2 * kSecond) {
            Step();
            ++steps;
        }
        SetMouseButtons(0);
        return steps;
    }

    // Every event the script awaits, with the steps in which it counts.
    struct Awaited {
        const char* name;
        std::set<int> steps;
        std::function<void()> publish;
    };
    std::vector<Awaited> AllEvents()
    {
        return {
            {"BlackBarEnd", {2}, [this] { events->Publish(EventManager::New<BlackBarEnd>()); }},
            {"InfoBoxOutEvent", {7}, [this] { events->Publish(EventManager::New<::EVENT::InfoBoxOutEvent>()); }},
            {"InfoBoxCloseEvent", {7}, [this] { events->Publish(EventManager::New<::EVENT::InfoBoxCloseEvent>()); }},
            {"ToolTipOutEvent", {8}, [this] { events->Publish(EventManager::New<::EVENT::ToolTipOutEvent>()); }},
            {"CardUsedDestruct", {11, 14, 17, 18, 19}, [this] { events->Publish(EventManager::New<CardUsedDestruct>()); }},
        };
    }

    // A callable that publishes one default-built event of type E, used as a row's act.
    template <class E>
    std::function<void()> Publisher()
    {
        return [this] { events->Publish(EventManager::New<E>()); };
    }

    CardDockSystem* dock = nullptr;
    CardPulseSystem* pulses = nullptr;
    SpawnerSystem* spawner = nullptr;
    TutorialSystem* tutorial = nullptr;
    Entity warrior = InvalidEntity;
    Entity ranger = InvalidEntity;
    Entity enemy = InvalidEntity;
};

// One row of the script: in `step`, `act` drives it (an update, an event or a
// dismissal); afterwards the script is in `next` with `page` up (null: none)
// and `check` holds.
struct Row {
    // The step the script must be in before act runs.
    int step;
    // Label for the trace of failures in this row.
    const char* how;
    std::function<void()> act;
    // The step expected after act.
    int next;
    // The exact page text expected after act.
    const char* page;
    // Optional; extra expectations run after the common checks.
    std::function<void()> check;
};

TEST_F(TutorialScript, EachStepsUpdateEventAndDismissalInTurn)
{
    // Held 28 steps, the page must still be up; after the release, Dismiss presses again and the
    // page must go within 4 steps, so the half second ends between steps 28 and 32.
    const auto dismiss = [this] {
        // Not before half a second of real time, then at once while held.
        SetMouseButtons(1);
        Step(kSecond / 2 - 2);
        ASSERT_TRUE(tutorial->IsShown()) << "dismissed inside the half second";
        SetMouseButtons(0);
        EXPECT_LE(Dismiss(), 4);
    };
    const std::vector<Row> script{
        {1, "first update", [this] { Step(); }, 2, nullptr,
         [this] {
             // The fire ball is in the hand, but its card entity waits for the chapter title to
             // end.
             EXPECT_EQ(Hand(), std::vector<CardKind>{FIRE_BALL});
             EXPECT_EQ(CardEntity(FIRE_BALL), InvalidEntity) << "no card entity before the title is gone";
             EXPECT_FALSE(energy->IsEnabled());
             EXPECT_FALSE(board->IsEnabled());
             EXPECT_FALSE(controller->IsEnabled());
             Step(kSecond);
             // A second later the script still waits at step 2, so only BlackBarEnd moves it on.
             EXPECT_EQ(tutorial->GetStep(), 2) << "waits for the chapter title";
         }},
        {2, "BlackBarEnd", Publisher<BlackBarEnd>(), 6, nullptr,
         [this] {
             EXPECT_EQ(Hand(), std::vector<CardKind>{FIRE_BALL});
             EXPECT_NE(CardEntity(FIRE_BALL), InvalidEntity);
         }},
        {6, "3 s of game time", [this] {
             // Paused time does not count.
             pause->tacticalPause = true;
             // Five paused seconds add nothing; the next 177 steps stay below 3 s of game time and
             // 5 more pass it.
             Step(5 * kSecond);
             EXPECT_FALSE(tutorial->IsShown());
             pause->tacticalPause = false;
             Step(3 * kSecond - 3);
             EXPECT_FALSE(tutorial->IsShown()) << "shown before 3 s of game time";
             Step(5);
         }, 6, TutorialSystem::T1,
         [this] {
             EXPECT_TRUE(pause->tacticalPause);
             Step(2);
             // Two steps after the page came up the time scale is 0.
             EXPECT_EQ(GetTimeScale(), 0.0) << "the page holds the game still";
         }},
        {6, "dismissal", dismiss, 7, TutorialSystem::T2, [this] { EXPECT_TRUE(pause->tacticalPause); }},
        {7, "dismissal", dismiss, 7, nullptr,
         [this] {
             EXPECT_FALSE(pause->tacticalPause);
             EXPECT_TRUE(Visible(tutorial->GetHintEntity()));
             // Once T2 is dismissed no page is up, and a right-click hint sits over the fire ball
             // with one pulse running.
             EXPECT_EQ(HintTexture(), TutorialSystem::kRightClickHint);
             const Transform hint = entities->GetComponent<Transform>(tutorial->GetHintEntity());
             const KMFLOAT3 card = entities->GetComponent<WorldTransform>(CardEntity(FIRE_BALL)).position;
             // The hint is 0.05 above its card's z at 123 by 79.
             EXPECT_FLOAT_EQ(hint.position.z, card.z + 0.05f) << "over its card, under the tool tips";
             EXPECT_FLOAT_EQ(hint.scale.x, 123.0f);
             EXPECT_FLOAT_EQ(hint.scale.y, 79.0f);
             EXPECT_EQ(pulses->GetPulses().size(), 1u);
         }},
        {7, "InfoBoxOutEvent", Publisher<::EVENT::InfoBoxOutEvent>(), 7, nullptr,
         [this] {
             EXPECT_FALSE(Visible(tutorial->GetHintEntity()));
             // InfoBoxOutEvent removes the hint and the pulse but keeps step 7; InfoBoxCloseEvent
             // then moves on to 8 with T3.
             EXPECT_TRUE(pulses->GetPulses().empty());
         }},
        {7, "InfoBoxCloseEvent", Publisher<::EVENT::InfoBoxCloseEvent>(), 8, TutorialSystem::T3, nullptr},
        {8, "dismissal", dismiss, 8, nullptr,
         [this] {
             EXPECT_EQ(HintTexture(), TutorialSystem::kHoverHint);
             // The hover hint is 100 high.
             EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(tutorial->GetHintEntity()).scale.y, 100.0f);
             EXPECT_EQ(pulses->GetPulses().size(), 1u);
         }},
        {8, "ToolTipOutEvent", Publisher<::EVENT::ToolTipOutEvent>(), 9, TutorialSystem::T4,
         [this] {
             EXPECT_FALSE(Visible(tutorial->GetHintEntity()));
             EXPECT_TRUE(pulses->GetPulses().empty());
         }},
        {9, "dismissal", dismiss, 10, nullptr, [this] { EXPECT_TRUE(energy->IsEnabled()); }},
        {10, "energy for a fire ball", [this] { FillEnergy(4); Step(); }, 10, TutorialSystem::T5,
         [this] { EXPECT_EQ(energy->GetEnergy(), 4); }},
        {10, "dismissal", dismiss, 11, nullptr,
         [this] {
             EXPECT_TRUE(controller->IsEnabled());
             // The controller is given back for the drag while the board stays off.
             EXPECT_FALSE(board->IsEnabled());
             EXPECT_EQ(HintTexture(), TutorialSystem::kDragHint);
             const KMFLOAT3 target = entities->GetComponent<WorldTransform>(enemy).position;
             EXPECT_FLOAT_EQ(tutorial->GetDragTarget().x, target.x);
             // The drag target is the enemy's world position in x and y.
             EXPECT_FLOAT_EQ(tutorial->GetDragTarget().y, target.y);
             // The hint glides toward the enemy, not while paused, and starts over.
             const KMFLOAT3 start = tutorial->GetDragStart();
             Step(10);
             const KMFLOAT3 moved = entities->GetComponent<Transform>(tutorial->GetHintEntity()).position;
             EXPECT_GT(moved.x, start.x);
             pause->tacticalPause = true;
             Step(3);
             const KMFLOAT3 held = entities->GetComponent<Transform>(tutorial->GetHintEntity()).position;
             Step(10);
             // With the tactical pause on, the hint's x stays put.
             EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(tutorial->GetHintEntity()).position.x, held.x);
             pause->tacticalPause = false;
             bool looped = false;
             for (int i = 0; i < 10 * kSecond && !looped; ++i) {
                 Step();
                 // Exact equality: the hint jumps back to its start rather than approaching it.
                 looped = entities->GetComponent<Transform>(tutorial->GetHintEntity()).position.x == start.x;
             }
             EXPECT_TRUE(looped) << "the hint jumps back to the card";
         }},
        {11, "CardUsedDestruct", Publisher<CardUsedDestruct>(), 12, TutorialSystem::T6,
         [this] {
             EXPECT_FALSE(Visible(tutorial->GetHintEntity()));
             EXPECT_TRUE(board->IsEnabled());
             // Playing the fire ball starts the board and keeps the spawner off.
             EXPECT_FALSE(spawner->IsEnabled());
         }},
        {12, "dismissal", dismiss, 12, nullptr, nullptr},
        {12, "the enemy falls", [this] {
             Step(kSecond);
             // Step 12 waits a second without moving while the enemy lives; health 0 moves it to
             // 13.
             EXPECT_EQ(tutorial->GetStep(), 12) << "a living enemy holds the step";
             Stats stats = entities->GetComponent<Stats>(enemy);
             stats.CurrentHealth = 0.0f;
             entities->SetComponent(enemy, stats);
             Step();
         }, 13, TutorialSystem::T7,
         [this] {
             const Stats stats = entities->GetComponent<Stats>(warrior);
             // Reaching step 13 leaves the warrior at half its base health, for the heal to come.
             EXPECT_FLOAT_EQ(stats.CurrentHealth, stats.BaseHealth * 0.5f);
         }},
        {13, "dismissal", dismiss, 14, nullptr, [this] { EXPECT_EQ(Hand(), std::vector<CardKind>{HEAL_UP}); }},
        {14, "CardUsedDestruct", Publisher<CardUsedDestruct>(), 15, TutorialSystem::T8,
         [this] { EXPECT_TRUE(spawner->IsEnabled()); }},
        {15, "dismissal", dismiss, 16, nullptr,
         [this] { EXPECT_TRUE(entities->GetComponent<AIData>(ranger).IsActive); }},
        {16, "2 s of game time", [this] {
             Step(2 * kSecond - 3);
             // The 2 s count from the dismissal: 117 steps show nothing and 5 more bring T9.
             EXPECT_FALSE(tutorial->IsShown());
             Step(5);
         }, 16, TutorialSystem::T9, nullptr},
        {16, "dismissal", dismiss, 17, TutorialSystem::T10, nullptr},
        {17, "dismissal", dismiss, 17, nullptr, [this] { EXPECT_EQ(Hand(), std::vector<CardKind>{ROCK_WALL}); }},
        {17, "CardUsedDestruct", Publisher<CardUsedDestruct>(), 18, TutorialSystem::T11, nullptr},
        {18, "dismissal", dismiss, 18, nullptr, [this] { EXPECT_EQ(Hand(), std::vector<CardKind>{FLAME_GROUNDS}); }},
        {18, "CardUsedDestruct", Publisher<CardUsedDestruct>(), 19, TutorialSystem::T12, nullptr},
        {19, "dismissal", dismiss, 19, nullptr, [this] { EXPECT_EQ(Hand(), std::vector<CardKind>{SNIPE}); }},
        {19, "CardUsedDestruct", Publisher<CardUsedDestruct>(), 20, TutorialSystem::T13, nullptr},
        {20, "dismissal", dismiss, 20, nullptr,
         [this] {
             // Step 20 deals five cards, leaving 2 in the deck.
             EXPECT_EQ(Hand(), (std::vector<CardKind>{HEAL_UP, SNIPE, ROCK_WALL, FLAME_GROUNDS, STRIKE}));
             EXPECT_EQ(controller->deck.Size(), 2u);
             EXPECT_NE(CardEntity(STRIKE), InvalidEntity);
         }},
    };

    EnterTutorial();
    EXPECT_EQ(tutorial->GetStep(), 1);
    EXPECT_FALSE(board->IsEnabled());
    EXPECT_FALSE(controller->IsEnabled());
    // The chapter title cannot end before the first update: ignored.
    events->Publish(EventManager::New<BlackBarEnd>());
    EXPECT_EQ(tutorial->GetStep(), 1);

    // For each row: the step is asserted, every event not awaited in it is published and must
    // change nothing, then act runs and the step, page and check are verified.
    for (const Row& row : script) {
        SCOPED_TRACE(std::to_string(row.step) + ": " + row.how);
        ASSERT_EQ(tutorial->GetStep(), row.step);
        // What the step does not await changes nothing.
        const bool shownBefore = tutorial->IsShown();
        for (const Awaited& other : AllEvents())
            if (other.steps.count(row.step) == 0) {
                other.publish();
                EXPECT_EQ(tutorial->GetStep(), row.step) << other.name;
                EXPECT_EQ(tutorial->IsShown(), shownBefore) << other.name;
            }
        row.act();
        EXPECT_EQ(tutorial->GetStep(), row.next);
        EXPECT_EQ(tutorial->IsShown(), row.page != nullptr);
        EXPECT_EQ(PageUp(), row.page != nullptr);
        if (row.page != nullptr) {
            EXPECT_EQ(PageText(), row.page);
        }
        if (row.check)
            row.check();
    }
    Step(kSecond);
    // A second after the last row the script stays at step 20.
    EXPECT_EQ(tutorial->GetStep(), 20) << "the last step is final";
}

// Leaving the scene in any step gives back what the script froze, stops the
// pulses and lifts a page's pause; entering again starts over.
TEST_F(TutorialScript, LeavingInAnyStepGivesEverythingBack)
{
    // A way to reach a step, with the step and page state it must reach.
    struct Stop {
        const char* where;
        std::function<void()> reach;
        int step;
        bool shown;
    };
    const std::vector<Stop> stops{
        {"step 1", [] {}, 1, false},
        {"step 2", [this] { Step(); }, 2, false},
        {"a page up in step 7", [this] {
             // BlackBarEnd moves to 6; 182 steps bring T1; Dismiss waits out the half second and
             // turns to T2 in step 7.
             Step();
             events->Publish(EventManager::New<BlackBarEnd>());
             Step(3 * kSecond + 2);
             Dismiss();
         }, 7, true},
        {"step 7 pulsing", [this] {
             Step();
             events->Publish(EventManager::New<BlackBarEnd>());
             Step(3 * kSecond + 2);
             Dismiss();
             // The step lets the button's release be seen before Dismiss presses again on T2,
             // which leaves step 7 with a hint and a pulse.
             Step();
             Dismiss();
         }, 7, false},
        {"step 12", [this] {
             Step();
             events->Publish(EventManager::New<BlackBarEnd>());
             Step(3 * kSecond + 2);
             Dismiss();
             Step();
             Dismiss();
             // InfoBoxCloseEvent alone moves step 7 on; the InfoBoxOutEvent is not needed.
             events->Publish(EventManager::New<::EVENT::InfoBoxCloseEvent>());
             Dismiss();
             events->Publish(EventManager::New<::EVENT::ToolTipOutEvent>());
             Dismiss();
             FillEnergy(4);
             Step();
             Dismiss();
             // Playing the fire ball from step 11 reaches step 12 with T6 up.
             events->Publish(EventManager::New<CardUsedDestruct>());
         }, 12, true},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.where);
        // Each stop enters afresh; EnterTutorial's reset of the units makes every loop start from
        // the same state.
        EnterTutorial();
        ASSERT_EQ(tutorial->GetStep(), 1);
        stop.reach();
        ASSERT_EQ(tutorial->GetStep(), stop.step);
        ASSERT_EQ(tutorial->IsShown(), stop.shown);
        Leave();
        // Leaving drops the step to 0, hides the page, lifts the pause, re-enables each frozen
        // system and clears the pulses.
        EXPECT_EQ(tutorial->GetStep(), 0);
        EXPECT_FALSE(tutorial->IsShown());
        EXPECT_FALSE(pause->tacticalPause);
        EXPECT_TRUE(board->IsEnabled());
        EXPECT_TRUE(controller->IsEnabled());
        EXPECT_TRUE(energy->IsEnabled());
        EXPECT_TRUE(spawner->IsEnabled());
        EXPECT_TRUE(pulses->GetPulses().empty());
        Step(3);
        EXPECT_EQ(tutorial->GetStep(), 0) << "idle on another scene";
    }
}

TEST_F(TutorialScript, ThePopUpAndTheArrow)
{
    EnterTutorial();
    // Entry alone builds the pop-up and text entities, hidden until a page is shown.
    const Renderer box = entities->GetComponent<Renderer>(tutorial->GetPopUpEntity());
    EXPECT_STREQ(box.texture, "Resources\\UI\\ToolTip.png");
    EXPECT_FLOAT_EQ(box.alpha, 0.95f);
    EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(tutorial->GetPopUpEntity()).scale.x, TutorialSystem::kBoxWidth);
    const Font text = entities->GetComponent<Font>(tutorial->GetTextEntity());
    EXPECT_STREQ(text.font, "Resources\\Fonts\\helvetica.ttf");
    EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(tutorial->GetTextEntity()).position.x, TutorialSystem::kTextX);
    EXPECT_FALSE(PageUp());

    // A text longer than the field is cut with its terminator.
    tutorial->ShowPopUp(std::string(400, 'x'));
    EXPECT_TRUE(PageUp());
    EXPECT_EQ(std::strlen(entities->GetComponent<Font>(tutorial->GetTextEntity()).text), 255u);
    EXPECT_TRUE(pause->tacticalPause);
    tutorial->HidePopUp();
    EXPECT_FALSE(PageUp());

    // Nothing in the script calls it, but it makes a straight pointer.
    tutorial->BuildArrow({0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f});
    ASSERT_FALSE(tutorial->GetArrow().GetSprites().empty());
    const Entity head = tutorial->GetArrow().GetSprites().back();
    EXPECT_STREQ(entities->GetComponent<Renderer>(head).texture, TutorialSystem::kArrowHead);
    EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(head).position.x, 100.0f);
}

} // namespace
