// BoardSystem driven through a real world with recording action tables: when
// the board starts, updates and ends actions, how it chooses, cools down,
// kills and removes units, applies its queues and special actions, releases
// stuns, and reports empty sides.
#include "RecordingTables.h"
#include "UnitScenes.h"

#include "kv/app/World.h"
#include "kv/board/ActionPresets.h"
#include "kv/board/ActivateSpecialAction.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/CharacterKilled.h"
#include "kv/board/CreateTerrain.h"
#include "kv/board/EffectsEvent.h"
#include "kv/board/EffectsFollowEvent.h"
#include "kv/board/InflictDamage.h"
#include "kv/board/InflictHeal.h"
#include "kv/board/InflictStun.h"
#include "kv/board/PathfindingSystem.h"
#include "kv/board/SummonEnemy.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityEvents.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/GLTestContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace KV;
using namespace KV::COMPONENT;
using recording::Call;
using recording::Recorded;

// One UpdateStep is taken as a step of this length. The stun test counts 120 steps for 2 s.
constexpr float kStep = 1.0f / 60.0f;

// Fills the leading slots in order and leaves the rest as default entries. Each entry keeps the
// timer it was given.
ActionList ListOf(std::initializer_list<ActionListEntry> entries) {
    ActionList list; // entries keep their own timers
    std::size_t i = 0;
    for (const ActionListEntry& entry : entries)
        list.Actions[i++] = entry;
    return list;
}

// An active entry with filter 15 that is not delayed and has a zero timer, like the entries the
// presets install.
ActionListEntry Active(ActionType action) { return ActionListEntry(ToByte(action), 15, true, false, 0.0f); }

// Hears what the board publishes.
struct Probe {
    std::vector<EVENT::EffectsFollowEvent> follows;
    std::vector<EVENT::EffectsEvent> effects;
    std::vector<EVENT::CharacterKilled> killed;
    // Each handler copies the event, so the test can read it after the publishing update.
    void OnFollow(EVENT::EffectsFollowEvent* e) { follows.push_back(*e); }
    void OnEffect(EVENT::EffectsEvent* e) { effects.push_back(*e); }
    void OnKilled(EVENT::CharacterKilled* e) { killed.push_back(*e); }
};

// The keys IsHeld reports as held. The system asks through SetHeldKeyQuery, and SetUp empties the
// list so no key carries over to the next test.
std::vector<std::uint64_t> heldKeys;
bool IsHeld(std::uint64_t key) {
    return std::find(heldKeys.begin(), heldKeys.end(), key) != heldKeys.end();
}

class BoardWorld : public test::GLTest {
protected:
    // The recording is cleared and the component types are registered before the system is added.
    // The first UpdateStep builds the 10 x 5 graph while no unit exists, so unit helpers can place
    // units on a built board.
    void SetUp() override {
        GLTest::SetUp();
        SetTimeScale(1.0);
        Recorded().Clear();
        heldKeys.clear();
        world = std::make_unique<World>();
        store = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
        unittest::RegisterUnitComponents(*store);
        system = world->AddSystem<BoardSystem>();
        system->SetActionTables(tables.Set());
        system->SetHeldKeyQuery(&IsHeld);
        events->Subscribe(&probe, &Probe::OnFollow);
        events->Subscribe(&probe, &Probe::OnEffect);
        events->Subscribe(&probe, &Probe::OnKilled);
        unittest::AddBoardEntities(*store, {.width = 10, .height = 5});
        world->UpdateStep(); // the graph is built; the board sees no unit yet
        board = &system->GetBoard();
        ASSERT_TRUE(board->IsBuilt());
    }

    // The world goes before the GL context. The time scale is reset because it outlives the
    // fixture and a test may set it to 0.
    void TearDown() override {
        world.reset();
        SetTimeScale(1.0);
        GLTest::TearDown();
    }

    // Adds a unit of the given fraction and class on the built board at (column, row).
    Entity Unit(std::uint8_t fraction, ClassType classType, std::int32_t column, std::int32_t row,
                unittest::UnitOptions options = {}) {
        return unittest::AddUnit(*store, *board, fraction, ToByte(classType), column, row, options);
    }
    // Players are fraction 0 warriors and enemies fraction 1 warriors. Only the fraction separates
    // them in the side flags and kill reports.
    Entity Player(std::int32_t column, std::int32_t row, unittest::UnitOptions options = {}) {
        return Unit(0, ClassType::Warrior, column, row, options);
    }
    Entity Enemy(std::int32_t column, std::int32_t row, unittest::UnitOptions options = {}) {
        return Unit(1, ClassType::Warrior, column, row, options);
    }

    void Step(int count = 1) {
        for (int i = 0; i < count; ++i)
            world->UpdateStep();
    }

    template <class E, class... Args>
    void Send(Args&&... args) {
        // Publishes at once. The board only queues what it hears and applies it on the next Step.
        events->Publish(EventManager::New<E>(std::forward<Args>(args)...));
    }

    // Returns a copy, so tests read it again after each Step.
    AIData Ai(Entity e) const { return store->GetComponent<AIData>(e); }
    float Health(Entity e) const { return store->GetComponent<Stats>(e).CurrentHealth; }

    recording::Tables tables;
    Probe probe;
    std::unique_ptr<World> world;
    EntityManager* store = nullptr;
    EventManager* events = nullptr;
    BoardSystem* system = nullptr;
    BoardGraph* board = nullptr;
};

// --- the unit turn -------------------------------------------------------

TEST_F(BoardWorld, ActionStartsUpdatesWhileItsTimeRunsAndEndsInTheUpdateItRunsOut) {
    // Idle is action 2. Update 1 chooses and starts it, updates 2 and 3 update it, and update 4
    // ends it once its time runs out. Update 5 chooses Idle again.
    const Entity warrior = Player(2, 2, {.actions = ListOf({Active(ActionType::Idle)})});
    Step(5);
    const std::vector<Call> expected{{'C', 2, 0, 0}, {'S', 2, 0, 0}, {'U', 2, 0, 0}, {'U', 2, 0, 0},
                                     {'E', 2, 0, 0}, {'C', 2, 0, 0}, {'S', 2, 0, 0}};
    EXPECT_EQ(Recorded().calls, expected);
    EXPECT_TRUE(Ai(warrior).IsInAction);
    EXPECT_EQ(Ai(warrior).PrevAction, 2);
    // Depth follows the row after the callbacks.
    EXPECT_FLOAT_EQ(store->GetComponent<Transform>(warrior).position.z, -0.6f - 2 * 0.01f);
}

TEST_F(BoardWorld, ChooseActionTakesTheFirstUsableEntryWhoseConditionHolds) {
    Recorded().conditions[ActionKey(0, 0)] = false;
    // Slots 0 to 2 are skipped without asking: empty, inactive, and delayed with 5 s left.
    // MoveToTarget (action 0) is asked and refuses, Rally (10) is asked and started, and Idle is
    // never reached.
    Player(1, 1, {.actions = ListOf({ActionListEntry(),                                  // empty
                                     ActionListEntry(1, 15, false, false, 0.0f),         // not active
                                     ActionListEntry(11, 15, true, true, 5.0f),          // on cooldown
                                     Active(ActionType::MoveToTarget),                    // condition false
                                     Active(ActionType::Rally), Active(ActionType::Idle)})});
    Step();
    const std::vector<Call> expected{{'C', 0, 0, 0}, {'C', 10, 0, 0}, {'S', 10, 0, 0}};
    EXPECT_EQ(Recorded().calls, expected);
}

TEST_F(BoardWorld, AUnitWithNothingToStartStaysFreeAndChoosesAgainNextUpdate) {
    Recorded().conditions[ActionKey(2, 0)] = false;
    // Mark has no entry in any table: it is never asked for nor started.
    const Entity warrior = Player(1, 1, {.actions = ListOf({Active(ActionType::Mark), Active(ActionType::Idle)})});
    Step(2);
    EXPECT_TRUE(Recorded().Phase('S').empty());
    EXPECT_EQ(Recorded().Phase('C').size(), 2u);
    EXPECT_FALSE(Ai(warrior).IsInAction);
    Recorded().conditions[ActionKey(2, 0)] = true;
    Step();
    EXPECT_EQ(Recorded().Phase('S'), (std::vector<Call>{{'S', 2, 0, 0}}));
}

TEST_F(BoardWorld, CooldownsTickAfterTheTurnAndFreeTheirEntryOneUpdateAfterReachingZero) {
    struct Row {
        double timeScale;
        float timer;
        int startsOnUpdate; // 0: never within six updates
    };
    // A cooldown ticks after the turn. The entry is freed in the update after the timer reaches
    // zero and can start in the update after that. At 1.5 steps: 0.5 after update 1, -0.5 after
    // update 2, freed in update 3, started in update 4. A zero timer is freed in update 1 and
    // starts in update 2. At time scale 0 a positive timer never moves.
    for (const Row& row : {Row{1.0, 1.5f * kStep, 4}, Row{1.0, 0.0f, 2}, Row{0.0, 1.5f * kStep, 0},
                           Row{0.0, 0.0f, 2}}) {
        SCOPED_TRACE(row.timeScale);
        SCOPED_TRACE(row.timer);
        Recorded().Clear();
        SetTimeScale(1.0);
        // Clearing the store removes the board, so it is added again and one Step rebuilds the
        // graph before the unit is placed.
        store->Clear();
        unittest::AddBoardEntities(*store, {.width = 10, .height = 5});
        Step();
        SetTimeScale(row.timeScale);
        const Entity warrior =
            Player(1, 1, {.actions = ListOf({ActionListEntry(1, 0, true, true, row.timer)})});
        int started = 0;
        for (int update = 1; update <= 6 && started == 0; ++update) {
            Step();
            if (!Recorded().Phase('S').empty())
                started = update;
        }
        EXPECT_EQ(started, row.startsOnUpdate);
        if (row.timeScale == 0.0 && row.timer > 0.0f) {
            EXPECT_FLOAT_EQ(store->GetComponent<ActionList>(warrior).Actions[0].timer, row.timer);
        }
    }
}

TEST_F(BoardWorld, AtTimeScaleZeroUnitsStillChooseAndStartButNoActionTimeAdvances) {
    SetTimeScale(0.0);
    const Entity warrior = Player(1, 1, {.actions = ListOf({Active(ActionType::Idle)})});
    Step(4);
    // At time scale 0 the unit still chooses and starts Idle in update 1 and updates it in 2 to 4.
    // ElapsedTime stays 0, so Idle never ends.
    EXPECT_EQ(Recorded().Phase('S').size(), 1u);
    EXPECT_EQ(Recorded().Phase('U').size(), 3u);
    EXPECT_FLOAT_EQ(Ai(warrior).ElapsedTime, 0.0f);
}

TEST_F(BoardWorld, AStateOutsideTheTableRunsNothingYetTheUnitIsWrittenBack) {
    const Entity warrior = Player(1, 1, {.actions = ListOf({Active(ActionType::Idle)})});
    AIData ai = Ai(warrior);
    ai.state = 7;
    store->SetComponent(warrior, ai);
    // State 7 has no table row, so no callback runs. The unit is still written back: the state
    // stays 7 and the depth becomes -0.6 - 0.01 = -0.61.
    Step(2);
    EXPECT_TRUE(Recorded().calls.empty());
    EXPECT_EQ(Ai(warrior).state, 7);
    EXPECT_FLOAT_EQ(store->GetComponent<Transform>(warrior).position.z, -0.61f);
}

// --- death and the side flags --------------------------------------------

TEST_F(BoardWorld, DeadUnitPlaysItsDeathThenLeavesAndItsSideIsReportedGoneAnUpdateLater) {
    Player(0, 0, {.actions = ListOf({Active(ActionType::Idle)})});
    // Zero health counts as dead. In the first update the board marks the enemy dead, starts Death
    // (action 3) in state 2 and drops its Metrics and AABB.
    const Entity enemy = Enemy(3, 3, {.health = 0.0f, .actions = ListOf({Active(ActionType::Idle)})});
    Step();
    EXPECT_EQ(Recorded().Phase('S').back(), (Call{'S', 3, 0, 1}));
    EXPECT_TRUE(Ai(enemy).IsDead);
    EXPECT_EQ(Ai(enemy).state, 2);
    EXPECT_FALSE(store->HasComponent<Metrics>(enemy));
    EXPECT_FALSE(store->HasComponent<AABB>(enemy));
    EXPECT_TRUE(store->HasComponent<AIData>(enemy));

    Step(2); // the Death update, twice
    EXPECT_TRUE(store->HasComponent<AIData>(enemy));
    EXPECT_FALSE(system->AreAllEnemiesDead());
    // Death ends here and the unit's components go only after the update. The entity and its
    // Renderer stay.
    Step(); // the Death end; the unit records go after the update
    // (Losing Metrics and AABB moved the enemy to the front of the query.)
    const std::vector<Call> ends = Recorded().Phase('E');
    EXPECT_EQ(std::count_if(ends.begin(), ends.end(), [](const Call& c) { return c.action == 3; }), 1);
    for (bool gone : {!store->HasComponent<AIData>(enemy), !store->HasComponent<CharacterData>(enemy),
                      !store->HasComponent<GridData>(enemy), !store->HasComponent<Stats>(enemy),
                      !store->HasComponent<Movement>(enemy), !store->HasComponent<ActionList>(enemy),
                      !store->HasComponent<PhyObjProperties>(enemy)})
        EXPECT_TRUE(gone);
    EXPECT_TRUE(store->IsAlive(enemy));
    EXPECT_TRUE(store->HasComponent<Renderer>(enemy));
    EXPECT_FALSE(system->AreAllEnemiesDead());
    Step();
    // The side flag looks at the previous update's units, so the empty enemy side is reported one
    // update after removal.
    EXPECT_TRUE(system->AreAllEnemiesDead());
    EXPECT_FALSE(system->AreAllAlliesDead());
    EXPECT_EQ(std::count_if(Recorded().calls.begin(), Recorded().calls.end(),
                            [](const Call& c) { return c.action == 3 && c.phase == 'S'; }),
              1);
}

TEST_F(BoardWorld, ADeadUnitWhoseClassHasNoDeathLeavesAtOnce) {
    // Impaler has no Death action, so the dead unit is removed in its first update without any
    // start call. The side flag follows an update later.
    const Entity boss = Unit(1, ClassType::Impaler, 4, 2, {.health = -5.0f});
    Step();
    EXPECT_TRUE(Recorded().Phase('S').empty());
    EXPECT_FALSE(store->HasComponent<AIData>(boss));
    EXPECT_FALSE(store->HasComponent<Metrics>(boss));
    Step();
    EXPECT_TRUE(system->AreAllEnemiesDead());
}

TEST_F(BoardWorld, SideFlagsCountOnlyActiveUnitsAndAreFalseWithoutABoard) {
    Step();
    // A built board with no units reports both sides as gone.
    EXPECT_TRUE(system->AreAllAlliesDead()) << "a loaded board without units";
    EXPECT_TRUE(system->AreAllEnemiesDead());

    const Entity idle = Enemy(5, 1);
    AIData ai = Ai(idle);
    // Inactive units are neither counted nor run, so negative health does not kill this one.
    ai.IsActive = false;
    store->SetComponent(idle, ai);
    Stats stats = store->GetComponent<Stats>(idle);
    stats.CurrentHealth = -1.0f; // not run: no death either
    store->SetComponent(idle, stats);
    Step();
    EXPECT_TRUE(system->AreAllEnemiesDead());
    EXPECT_FALSE(Ai(idle).IsDead);
    EXPECT_TRUE(Recorded().calls.empty());

    // Without board entities both flags drop to false, so "all dead" needs a board.
    store->Clear(); // no board: the flags drop
    Step();
    EXPECT_FALSE(system->AreAllAlliesDead());
    EXPECT_FALSE(system->AreAllEnemiesDead());
}

// --- queues --------------------------------------------------------------

TEST_F(BoardWorld, HealsComeBeforeDamageAndEveryEntryIsAppliedInOrder) {
    // inAction keeps the enemy from choosing, so only the queued damage and heals change its
    // state.
    const Entity enemy = Enemy(5, 1, {.health = 100.0f, .inAction = true});
    Stats stats = store->GetComponent<Stats>(enemy);
    stats.CurrentHealth = 90.0f;
    store->SetComponent(enemy, stats);

    Send<EVENT::InflictDamage>(enemy, 20);
    Send<EVENT::InflictHeal>(enemy, 30);
    Send<EVENT::InflictDamage>(enemy, 15);
    Send<EVENT::InflictHeal>(Entity{999, 0}, 5); // no unit: dropped
    EXPECT_EQ(system->GetPendingDamage().size(), 2u);
    EXPECT_FLOAT_EQ(Health(enemy), 90.0f) << "queued, not applied";
    Step();
    // Heals apply first and are capped at the maximum: min(90 + 30, 100) = 100. Then each damage
    // entry applies in arrival order, down to 65.
    EXPECT_FLOAT_EQ(Health(enemy), 65.0f); // min(90 + 30, 100) - 20 - 15
    // Heal effects come first (effect 5, 0.75 s). Each hit then follows the target with effect 1
    // for 0.25 s at an x offset of 8, facing left.
    ASSERT_EQ(probe.follows.size(), 3u);
    EXPECT_EQ(probe.follows[0].EffectID, 5);
    EXPECT_FLOAT_EQ(probe.follows[0].LifeTime, 0.75f);
    EXPECT_EQ(probe.follows[1].EffectID, 1);
    EXPECT_FLOAT_EQ(probe.follows[1].LifeTime, 0.25f);
    EXPECT_EQ(probe.follows[1].Offset.x, 8.0f);
    EXPECT_EQ(probe.follows[1].Target, enemy);
    EXPECT_EQ(probe.follows[1].Variant, ToByte(Direction::Left));
    EXPECT_TRUE(system->GetPendingDamage().empty());

    // Damage is not checked for sign, so -100 adds 100 to 65 with no cap at the maximum.
    Send<EVENT::InflictDamage>(enemy, -100); // unchecked: no cap
    Step();
    EXPECT_FLOAT_EQ(Health(enemy), 165.0f);
}

TEST_F(BoardWorld, LethalDamageKillsReportsAnEnemyOnceAndNeverAPlayer) {
    const Entity enemy = Enemy(5, 1, {.health = 50.0f, .inAction = true});
    const Entity player = Player(1, 1, {.health = 10.0f, .inAction = true});
    Send<EVENT::InflictDamage>(enemy, 200);
    Send<EVENT::InflictDamage>(player, 200);
    Step();
    EXPECT_FLOAT_EQ(Health(enemy), -150.0f);
    EXPECT_TRUE(Ai(enemy).IsDead);
    EXPECT_TRUE(Ai(player).IsDead);
    // Both units die, but only the enemy is reported, with its fraction 1 and class 0.
    ASSERT_EQ(probe.killed.size(), 1u);
    EXPECT_EQ(probe.killed[0].entity, enemy);
    EXPECT_EQ(probe.killed[0].FractionType, 1);
    EXPECT_EQ(probe.killed[0].ClassType, 0);

    Send<EVENT::InflictDamage>(enemy, 10);
    Send<EVENT::InflictHeal>(enemy, 10); // dead: the effect shows, nothing is gained
    Step();
    EXPECT_EQ(probe.killed.size(), 1u);
    EXPECT_FLOAT_EQ(Health(enemy), -150.0f);
    // Damage and heals on the dead enemy still publish their two follow effects. Health and the
    // kill count stay unchanged.
    EXPECT_EQ(probe.follows.size(), 4u);
}

TEST_F(BoardWorld, KeypadOneSwitchesPlayerDamageOffFromTheNextUpdateForTheRestOfTheLevel) {
    const Entity player = Player(1, 1, {.inAction = true});
    const Entity enemy = Enemy(5, 1, {.inAction = true});
    heldKeys = {BoardSystem::kNoPlayerDamageKey};
    // This damage is applied earlier in the same update than the key check, so it still lands.
    Send<EVENT::InflictDamage>(player, 10); // applied before the key is looked at
    Step();
    EXPECT_FLOAT_EQ(Health(player), 90.0f);
    heldKeys.clear();
    Send<EVENT::InflictDamage>(player, 10);
    Send<EVENT::InflictDamage>(enemy, 10);
    Step(2);
    // Once the key has been seen, player damage stays off after release. Enemy damage still
    // applies.
    EXPECT_FLOAT_EQ(Health(player), 90.0f);
    EXPECT_FLOAT_EQ(Health(enemy), 90.0f);
    EXPECT_TRUE(system->IsPlayerDamageOff());
}

TEST_F(BoardWorld, StunFreezesTheUnitAndFreesItOnTheUpdateItsSummedStepsReachTheDuration) {
    const Entity warrior = Player(1, 1, {.actions = ListOf({Active(ActionType::Idle)})});
    // The stun test expects this force to be paused with the unit and resumed on release.
    store->AddComponent(warrior, ConstForce({0, 0, 0}, {100, 0, 0}, 1.0f));
    Step(); // starts Idle
    ASSERT_TRUE(Ai(warrior).IsInAction);
    Recorded().calls.clear();

    Send<EVENT::InflictStun>(warrior, 2.0f);
    // In the update the stun is applied, the unit goes to state 1, its animation and force stop,
    // and effect 12 follows it for the full duration.
    Step(); // update 1 of the stun
    EXPECT_EQ(Ai(warrior).state, 1);
    EXPECT_FALSE(store->GetComponent<SpriteSheetAnimation>(warrior).playing);
    EXPECT_FALSE(store->GetComponent<ConstForce>(warrior).active);
    ASSERT_EQ(probe.follows.size(), 1u);
    EXPECT_EQ(probe.follows[0].EffectID, 12);
    EXPECT_FLOAT_EQ(probe.follows[0].LifeTime, 2.0f);
    const float elapsed = Ai(warrior).ElapsedTime;
    Step(119);
    // The stun time is a single-precision sum of steps. 120 additions of 1/60 land just under 2.0,
    // so the release needs one more step.
    EXPECT_EQ(Ai(warrior).state, 1) << "120 steps of 1/60 stay below 2 s";
    EXPECT_TRUE(Recorded().calls.empty());
    EXPECT_FLOAT_EQ(Ai(warrior).ElapsedTime, elapsed);
    Step(); // update 121
    EXPECT_EQ(Ai(warrior).state, 0);
    EXPECT_TRUE(store->GetComponent<SpriteSheetAnimation>(warrior).playing);
    EXPECT_TRUE(store->GetComponent<ConstForce>(warrior).active);
    // On release the state returns to 0, the animation and force resume and the action's callbacks
    // run in the same update.
    EXPECT_FALSE(Recorded().calls.empty()) << "the action resumes in the release update";
}

TEST_F(BoardWorld, OneStunEndsPerUpdateAndTheTimersBehindItWait) {
    const Entity a = Player(1, 1, {.inAction = true});
    const Entity b = Player(3, 1, {.inAction = true});
    Send<EVENT::InflictStun>(a, 0.5f * kStep);
    Send<EVENT::InflictStun>(b, 0.5f * kStep);
    // Both half-step stuns reach their duration in update 1, but only the first is released. The
    // second waits for update 2.
    Step();
    EXPECT_EQ(Ai(a).state, 0);
    EXPECT_EQ(Ai(b).state, 1);
    Step();
    EXPECT_EQ(Ai(b).state, 0);
    EXPECT_TRUE(system->GetStunTimers().empty());
}

TEST_F(BoardWorld, SpecialActionsWaitForTheirUnitToBeBetweenActions) {
    const Entity warrior = Player(1, 1, {.actions = ListOf({Active(ActionType::Idle)})});
    // Kind 4 is dropped when it arrives. Kind 3 is kept, since with no crossbow man it can never
    // run and stays queued. Kind 0 is stored with argument 0, whatever was sent.
    Send<EVENT::ActivateSpecialAction>(std::uint8_t{4}, std::uint64_t{0}); // no such kind
    Send<EVENT::ActivateSpecialAction>(std::uint8_t{3}, std::uint64_t{77}); // no crossbow man
    Send<EVENT::ActivateSpecialAction>(std::uint8_t{2}, std::uint64_t{55});
    Send<EVENT::ActivateSpecialAction>(std::uint8_t{0}, std::uint64_t{9});
    ASSERT_EQ(system->GetPendingSpecialActions().size(), 3u);
    EXPECT_EQ(system->GetPendingSpecialActions().back().argument, 0u);

    // Requests run in arrival order. Strike (kind 2) replaces the whole action list, sets target
    // 55 and is chosen (action 12) in the same update.
    Step(); // the warrior is free: Strike goes in and is chosen at once
    EXPECT_EQ(store->GetComponent<ActionList>(warrior).Actions, StrikePreset().Actions);
    EXPECT_EQ(Ai(warrior).SpecialTarget, Entity::FromValue(55));
    EXPECT_EQ(Recorded().Phase('S').back().action, 12);
    EXPECT_EQ(system->GetPendingSpecialActions().size(), 2u);

    Step(2); // busy with Strike: Rally waits
    EXPECT_EQ(system->GetPendingSpecialActions().size(), 2u);
    // The end update still counts as busy. The next special goes in only when an update starts
    // with the unit between actions.
    Step(); // Strike ends: still busy this update
    Step(); // between actions at the start of this one
    EXPECT_EQ(store->GetComponent<ActionList>(warrior).Actions, RallyPreset().Actions);
    ASSERT_EQ(system->GetPendingSpecialActions().size(), 1u);
    // Kind 3 still waits, since no crossbow man exists to take it.
    EXPECT_EQ(system->GetPendingSpecialActions().front().kind, 3);
}

TEST_F(BoardWorld, WriteBackLandsOnTheRightUnitsWhenACallbackRaisesTerrain) {
    const Entity a = Player(1, 1, {.actions = ListOf({Active(ActionType::Idle)})});
    const Entity b = Enemy(6, 3, {.actions = ListOf({Active(ActionType::Attack)})});
    // Runs at each unit's start, with unit indices 0 and 1 into the arrays. Edits through the
    // arrays are kept. A direct SetComponent is overwritten by the write-back.
    Recorded().onStart = [](std::uint64_t unit, UnitArrays* arrays, EntityManager& entities, EventManager& ev) {
        // Direct edits are overwritten by the write-back.
        Stats direct = (*arrays->stats)[unit];
        direct.CurrentHealth = 1.0f;
        entities.SetComponent(arrays->EntityOf(unit), direct);
        (*arrays->gridData)[unit].XOffset = 7.0f + static_cast<float>(unit);
        ev.Publish(EventManager::New<EVENT::CreateTerrain>(1, std::uint8_t{255}, 4 + 2 * static_cast<int>(unit), 2));
    };
    Step();
    // Offsets of 7 + index put 7 on a and 8 on b. Each row is written back to its own entity even
    // though a callback published terrain mid-turn.
    EXPECT_EQ(store->GetComponent<GridData>(a).XOffset, 7.0f);
    EXPECT_EQ(store->GetComponent<GridData>(b).XOffset, 8.0f);
    EXPECT_EQ(Ai(a).CurrAction, 2);
    EXPECT_EQ(Ai(b).CurrAction, 1);
    EXPECT_FLOAT_EQ(Health(a), 100.0f);
    EXPECT_EQ(store->GetComponent<CharacterData>(b).FractionType, 1);
    // The terrain published from inside a callback is applied to the graph, and tile (5, 2) ends
    // up damaging.
    EXPECT_EQ(board->GetTile(5, 2).TerrainType, ToByte(TerrainType::Damaging));
}

TEST_F(BoardWorld, ClearingTheWorldEmptiesEveryQueueAndFlag) {
    const Entity enemy = Enemy(5, 1);
    Send<EVENT::InflictDamage>(enemy, 10);
    Send<EVENT::InflictHeal>(enemy, 10);
    Send<EVENT::InflictStun>(enemy, 10.0f);
    Send<EVENT::ActivateSpecialAction>(std::uint8_t{3}, std::uint64_t{1});
    Send<EVENT::SummonEnemy>(std::uint8_t{0}, 1, 1);
    heldKeys = {BoardSystem::kNoPlayerDamageKey};
    Step();
    // These arrive after the update and are still queued when Clear runs.
    Send<EVENT::InflictStun>(enemy, 1.0f);
    Send<EVENT::InflictDamage>(enemy, 10);
    EXPECT_TRUE(system->IsPlayerDamageOff());
    // Clearing the world empties every queue and stun timer and drops the damage switch and both
    // side flags.
    world->Clear();
    EXPECT_TRUE(system->GetPendingDamage().empty());
    EXPECT_TRUE(system->GetPendingStuns().empty());
    EXPECT_TRUE(system->GetStunTimers().empty());
    EXPECT_TRUE(system->GetPendingSpecialActions().empty());
    EXPECT_TRUE(system->GetPendingSummons().empty());
    EXPECT_FALSE(system->IsPlayerDamageOff());
    EXPECT_FALSE(system->AreAllAlliesDead());
    EXPECT_FALSE(system->AreAllEnemiesDead());
}

} // namespace
