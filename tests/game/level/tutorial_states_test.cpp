// The tutorial state machine in a card-play level: entering the tutorial scene,
// the page guard and clicks, the pause stand-in, switches on the next update
// and their guards, the terrain state's second, leaving and entering again.
// Cards played are CardExecuted events published by the test.
#include "LevelEntry.h"
#include "game/cards/CardPlayWorld.h"

#include "game/cards/CardKind.h"
#include "game/level/IState.h"
#include "game/level/TutorialEndState.h"
#include "game/level/TutorialEnergyState.h"
#include "game/level/TutorialStateSystem.h"
#include "game/level/TutorialTerrainCard.h"

#include "kv/board/CharacterData.h"
#include "kv/core/SeedSource.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/Disabled.h"
#include "kv/text/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace cardtest;
using Editor::Card::CardKind;

constexpr const char* kTutorial = "Resources\\Scenes\\Tutorial.scene";
// Thirty steps make the half second before a click can dismiss a page; the terrain state's second
// is 2 * kHalfSecond, or 60 steps.
constexpr int kHalfSecond = 30; // fixed steps of 1/60 s

// Each test gets a card-play world with a TutorialStateSystem; the helpers below drive it only
// through published events, mouse snapshots and steps.
class TutorialStates : public CardPlayWorld {
protected:
    void SetUp() override
    {
        CardPlayWorld::SetUp();
        // The machine is added after the base SetUp so the world exists; its pointer is kept for
        // every test.
        machine = world->AddSystem<TutorialStateSystem>();
    }
    void TearDown() override
    {
        // Clears the seed source that the end-state test points at a FixedSeedSource on its own
        // stack, so no later test sees a pointer to a destroyed object.
        SetSeedSource(nullptr);
        CardPlayWorld::TearDown();
    }

    void EnterTutorial()
    {
        // ChangeScene then GameScene: right after these two events the state name is already
        // "Tutorial Energy" with a change pending, but the running state only switches on the next
        // Step.
        events->Publish(EventManager::New<::EVENT::ChangeScene>(kTutorial, true, false));
        events->Publish(EventManager::New<::EVENT::GameScene>(kTutorial));
    }
    void LeaveTutorial()
    {
        // Any scene other than the tutorial: the tests show the machine disabled, its name cleared
        // and the running state exited.
        events->Publish(EventManager::New<::EVENT::ChangeScene>("Resources\\Scenes\\MainMenu.scene", false, false));
    }
    // The event carries InvalidEntity and a default Card; the guards react to the event itself,
    // not to which card or unit played it.
    void CardPlayed() { events->Publish(EventManager::New<CardExecuted>(InvalidEntity, Card())); }
    // A press on one step, released on the next.
    void Click()
    {
        // The press is seen in the first update and the release in the second; a page still needs
        // its half second to have passed for the click to count.
        SetMouseButtons(1);
        Step();
        SetMouseButtons(0);
        Step();
    }
    TutorialState* State(const std::string& name)
    {
        // Yields null when the name is unknown or the state is not a TutorialState, since the cast
        // is a dynamic_cast.
        return dynamic_cast<TutorialState*>(machine->FindState(name));
    }
    // A page counts as shown when none of its entities carries the Disabled tag; an index past the
    // end counts as hidden instead of failing, and an empty page would count as shown.
    bool PageVisible(TutorialState* state, std::size_t page)
    {
        const auto& pages = state->GetPages();
        if (page >= pages.size())
            return false;
        return std::none_of(pages[page].begin(), pages[page].end(),
                            [&](Entity e) { return entities->HasComponent<KV::COMPONENT::TAG::Disabled>(e); });
    }
    // An empty string when nothing runs, so comparisons never dereference a null state.
    std::string Current() { return machine->GetCurrent() ? machine->GetCurrent()->GetName() : std::string(); }

    TutorialStateSystem* machine = nullptr;
};

TEST_F(TutorialStates, TheSevenStatesInOrderAndIdleOutsideTheScene)
{
    std::vector<std::string> names;
    // The machine's list order is its registration order, which this test pins.
    for (IState* state : machine->GetStates())
        names.push_back(state->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Tutorial Energy", "Tutorial Targetable", "Tutorial Terrain",
                                               "Tutorial Heal", "Tutorial Warrior", "Tutorial Ranger",
                                               "Tutorial End"}));
    // Before any entry the guarded switches have no system to ask.
    CardPlayed();
    // EnterLevel enters the fixture's ordinary level, not the tutorial scene, so the card played
    // above and three steps leave nothing current.
    EnterLevel();
    Step(3);
    EXPECT_EQ(machine->GetStateName(), "");
    EXPECT_EQ(machine->GetCurrent(), nullptr);
}

TEST_F(TutorialStates, EnteringShowsTheEnergyPageAndPausesUntilAClickAfterHalfASecond)
{
    EnterTutorial();
    // GetStateName reports the requested state at once while GetCurrent lags until the next
    // update; IsChangePending is true in between.
    EXPECT_EQ(machine->GetStateName(), "Tutorial Energy");
    EXPECT_TRUE(machine->IsChangePending());
    Step();
    TutorialState* energyState = State("Tutorial Energy");
    EXPECT_EQ(Current(), "Tutorial Energy");
    EXPECT_FALSE(machine->IsChangePending());
    ASSERT_EQ(energyState->GetPages().size(), 1u);
    EXPECT_TRUE(PageVisible(energyState, 0));
    // The first entity of the single page carries the Font with the state's text.
    const Font text = entities->GetComponent<Font>(energyState->GetPages()[0][0]);
    EXPECT_STREQ(text.text, TutorialEnergyState::kText);
    EXPECT_STREQ(text.font, "Resources\\Fonts\\helvetica.ttf");
    EXPECT_TRUE(controller->hand.Empty());
    // While the page is up the game is in tactical pause and the controller is disabled, so no
    // card can be played.
    EXPECT_TRUE(pause->tacticalPause);
    EXPECT_FALSE(controller->IsEnabled());

    // Presses within the first half second do nothing.
    SetMouseButtons(1);
    // Held for 27 steps, still under the 30-step half second, so the press does not dismiss; the
    // next 5 released steps pass the half second, but with no press nothing turns.
    Step(kHalfSecond - 3);
    EXPECT_TRUE(energyState->IsShown());
    SetMouseButtons(0);
    Step(5);
    EXPECT_TRUE(energyState->IsShown());
    // The open menu freezes the page.
    pause->menuOpen = true;
    // Steps 33 and 34 are past the half second, yet the open menu stops the click.
    Click();
    EXPECT_TRUE(energyState->IsShown());
    pause->menuOpen = false;
    SetMouseButtons(1);
    Step(5);
    // A press with the half second passed and the menu closed hides the page, lifts the pause and
    // gives the controller back.
    EXPECT_FALSE(energyState->IsShown());
    EXPECT_FALSE(PageVisible(energyState, 0));
    EXPECT_FALSE(pause->tacticalPause);
    EXPECT_TRUE(controller->IsEnabled());
    SetMouseButtons(0);

    // No energy gained while the page was up; the switch comes with the fourth orb.
    FillEnergy(4);
    // The name switches during FillEnergy, at the fourth orb, while Current still reports the
    // energy state until the next Step.
    EXPECT_EQ(machine->GetStateName(), "Tutorial Targetable");
    EXPECT_TRUE(machine->IsChangePending());
    EXPECT_EQ(Current(), "Tutorial Energy");
    Step();
    EXPECT_EQ(Current(), "Tutorial Targetable");
    // Entering the targetable state deals one FIRE_BALL and shows that state's own page; the
    // energy page stays hidden.
    ASSERT_EQ(controller->hand.Size(), 1u);
    EXPECT_EQ(controller->hand.cards.front().kind, Editor::Card::FIRE_BALL);
    EXPECT_TRUE(PageVisible(State("Tutorial Targetable"), 0));
    EXPECT_FALSE(PageVisible(energyState, 0));
}

TEST_F(TutorialStates, CardsPlayedSwitchOnceAndTheTerrainSecondRestarts)
{
    EnterTutorial();
    Step();
    // The cast reaches IsCardUsed; a terrain state of another type would give null here.
    auto* terrain = dynamic_cast<TutorialTerrainCard*>(State("Tutorial Terrain"));
    // Any card played arms the terrain flag, whatever state runs.
    CardPlayed();
    // The flag is set even though the energy state runs, and the requested name stays energy: the
    // energy state's switch does not follow cards.
    EXPECT_TRUE(terrain->IsCardUsed());
    EXPECT_EQ(machine->GetStateName(), "Tutorial Energy");

    // Jumps past the energy state's guard straight to the targetable state.
    machine->ChangeState("Tutorial Targetable");
    Step();
    ASSERT_EQ(Current(), "Tutorial Targetable");
    CardPlayed();
    CardPlayed();
    // Two plays before the update still request Terrain once; the name does not run on to Heal
    // because Terrain is not current yet.
    EXPECT_EQ(machine->GetStateName(), "Tutorial Terrain");
    Step();
    EXPECT_EQ(Current(), "Tutorial Terrain");
    // Entering the terrain state clears the flag the earlier plays set, so those plays do not
    // count toward its second.
    EXPECT_FALSE(terrain->IsCardUsed());
    ASSERT_EQ(controller->hand.Size(), 1u);
    EXPECT_EQ(controller->hand.cards.front().kind, Editor::Card::FLAME_GROUNDS);

    // A card in the terrain state: one second after the last one.
    CardPlayed();
    // First card at step 0, second at step 30; 58 steps later (88 after the first) the state
    // holds, and at 61 after the second it moves, so the second card restarted the count.
    Step(kHalfSecond);
    CardPlayed();
    Step(2 * kHalfSecond - 2);
    EXPECT_EQ(machine->GetStateName(), "Tutorial Terrain");
    Step(3);
    EXPECT_EQ(machine->GetStateName(), "Tutorial Heal");
    Step();
    EXPECT_EQ(Current(), "Tutorial Heal");
    EXPECT_EQ(controller->hand.cards.front().kind, Editor::Card::HEAL_UP);

    // Heal, Warrior and Ranger each move on after a single card play and the next update, dealing
    // one card of the listed kind.
    for (const auto& [next, kind] : std::vector<std::pair<std::string, CardKind>>{
             {"Tutorial Warrior", Editor::Card::STRIKE}, {"Tutorial Ranger", Editor::Card::SNIPE}}) {
        SCOPED_TRACE(next);
        CardPlayed();
        Step();
        EXPECT_EQ(Current(), next);
        ASSERT_EQ(controller->hand.Size(), 1u);
        EXPECT_EQ(controller->hand.cards.front().kind, kind);
    }
    CardPlayed();
    Step();
    EXPECT_EQ(Current(), "Tutorial End");
    // Nothing leaves the end state.
    CardPlayed();
    Step(3);
    EXPECT_EQ(Current(), "Tutorial End");
    EXPECT_FALSE(machine->IsChangePending());
}

// While the pause menu is open a shown page holds its state's transition: the
// terrain state's second after a card only runs with the menu closed.
TEST_F(TutorialStates, AnOpenPauseMenuHoldsAShownStatesTransition)
{
    EnterTutorial();
    Step();
    machine->ChangeState("Tutorial Terrain");
    Step();
    TutorialState* terrain = State("Tutorial Terrain");
    ASSERT_EQ(Current(), "Tutorial Terrain");
    ASSERT_TRUE(terrain->IsShown());
    pause->menuOpen = true;
    CardPlayed();
    Step(6 * kHalfSecond);
    EXPECT_EQ(machine->GetStateName(), "Tutorial Terrain");
    EXPECT_FALSE(machine->IsChangePending());
    EXPECT_TRUE(terrain->IsShown());
    // A click meanwhile turns no page either.
    Click();
    EXPECT_TRUE(terrain->IsShown());

    pause->menuOpen = false;
    Step(2 * kHalfSecond - 2);
    EXPECT_EQ(machine->GetStateName(), "Tutorial Terrain") << "the second starts when the menu closes";
    Step(3);
    EXPECT_EQ(machine->GetStateName(), "Tutorial Heal");
}

TEST_F(TutorialStates, TheEndStateDealsFiveFromAShuffledDeckOfFourteen)
{
    // Seed 3 fixes the shuffle so the order check below is repeatable.
    FixedSeedSource seeds{3};
    SetSeedSource(&seeds);
    EnterTutorial();
    Step();
    machine->ChangeState("Tutorial End");
    Step();
    // 5 in hand and 9 left in the deck make 14, two of each of the seven kinds listed below.
    EXPECT_EQ(controller->hand.Size(), 5u);
    EXPECT_EQ(controller->deck.Size(), 9u);
    std::vector<int> kinds;
    for (const Card& card : controller->hand.cards)
        kinds.push_back(card.kind);
    for (const Card& card : controller->deck.cards)
        kinds.push_back(card.kind);
    // Sorting both sides compares the cards as a multiset, whatever order the shuffle gave.
    std::vector<int> sorted = kinds;
    std::sort(sorted.begin(), sorted.end());
    using namespace Editor::Card;
    std::vector<int> expected{RALLY, STRIKE, FLAME_GROUNDS, HYPNOSIS, FIRE_BALL, ROCK_WALL, HEAL_UP,
                              RALLY, STRIKE, FLAME_GROUNDS, HYPNOSIS, FIRE_BALL, ROCK_WALL, HEAL_UP};
    std::vector<int> inOrder = expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    EXPECT_NE(kinds, inOrder) << "the deck is shuffled";
}

TEST_F(TutorialStates, AnUnknownNameStopsTheMachineWithoutExiting)
{
    EnterTutorial();
    Step();
    // The unknown name stays requested: the change remains pending, the energy state stays current
    // and its pause is never lifted.
    machine->ChangeState("No Such State");
    Step(3);
    EXPECT_TRUE(machine->IsChangePending());
    EXPECT_EQ(Current(), "Tutorial Energy");
    EXPECT_TRUE(pause->tacticalPause) << "the running state was not exited";
}

TEST_F(TutorialStates, LeavingExitsTheRunningStateAndASecondEntryStartsClean)
{
    EnterTutorial();
    Step();
    TutorialState* energyState = State("Tutorial Energy");
    // Copied before leaving, so the test can remove the page entities afterwards as the scene
    // change would.
    const std::vector<TutorialState::Page> firstPages = energyState->GetPages();
    LeaveTutorial();
    EXPECT_FALSE(machine->IsEnabled());
    EXPECT_EQ(machine->GetStateName(), "");
    EXPECT_FALSE(pause->tacticalPause);
    EXPECT_TRUE(controller->IsEnabled());
    EXPECT_FALSE(energyState->IsShown());
    // The scene change takes the pages' entities with the world.
    for (const auto& page : firstPages)
        for (const Entity e : page)
            entities->RemoveEntity(e);
    // GetCurrent still returns the exited energy state, although the machine is disabled and its
    // name is empty.
    Step(3);
    EXPECT_EQ(Current(), "Tutorial Energy");

    EnterTutorial();
    EXPECT_TRUE(machine->IsEnabled());
    // Re-entry drops the old page list and builds one fresh page, so the size is 1 and not 2.
    ASSERT_EQ(energyState->GetPages().size(), 1u) << "the pages of the first entry are dropped";
    Step();
    EXPECT_TRUE(PageVisible(energyState, 0));
    EXPECT_TRUE(pause->tacticalPause);
    // Thirty steps first, so the click's press lands past the half second.
    Step(kHalfSecond);
    Click();
    EXPECT_FALSE(energyState->IsShown());
    EXPECT_FALSE(pause->tacticalPause);
}

} // namespace

namespace {

// The whole game entering the tutorial scene as a level: the scene loads with
// its units, the machine starts in the energy state with its page up and no
// card dealt, and leaving for another scene gives the controller back.
TEST(TutorialStatesInGame, TheTutorialSceneStartsTheMachine)
{
    leveltest::LevelGame game;
    // Nothing else is checked until the game has its context.
    ASSERT_TRUE(game.HasContext());
    // Start-up and scene loading print to stdout; the capture keeps that out of the test output,
    // and the captured text is dropped.
    testing::internal::CaptureStdout();
    game.Start(7);
    KV::WorldCore& world = game.GetWorld();
    leveltest::EnterLevel(world, kTutorial);
    game.Step(1);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(game.CurrentScene(), kTutorial);

    // The same systems are reached through the world here, since no fixture holds them.
    auto* machine = world.GetSystem<TutorialStateSystem>();
    auto* controller = world.GetSystem<Editor::Card::CharacterController>();
    auto* pause = world.GetSystem<PauseMenuSystem>();
    auto* entities = world.GetSystem<KV::EntityManager>();
    ASSERT_NE(machine->GetCurrent(), nullptr);
    EXPECT_EQ(machine->GetCurrent()->GetName(), "Tutorial Energy");
    EXPECT_TRUE(controller->hand.Empty());
    EXPECT_TRUE(pause->tacticalPause);

    KV::EntityQuery units({KV::MakeComponentType<KV::COMPONENT::CharacterData>()});
    // The query must be refreshed before its entity list is read.
    entities->RefreshQuery(units);
    EXPECT_GE(units.GetEntities().size(), 2u) << "the scene holds the player's units";

    testing::internal::CaptureStdout();
    // Entering kLevel1 disables the machine, gives the controller back and deals a hand.
    leveltest::EnterLevel(world, leveltest::kLevel1);
    game.Step(1);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(machine->IsEnabled());
    EXPECT_TRUE(controller->IsEnabled());
    EXPECT_FALSE(controller->hand.Empty());
}

} // namespace
