// The unit action tables as installed before main, the keys they hold, and the
// timer-only callbacks behind them.
#include "kv/board/ActionTables.h"
#include "kv/board/UnitArrays.h"
#include "kv/board/BoardGraph.h"
#include "kv/combat/ActionCallbacks.h"
#include "kv/combat/ActionConditions.h"
#include "kv/combat/UnitActionTables.h"
#include "kv/ecs/CommandBuffer.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using namespace KV;

// The installed set must point at these very table objects, so the check compares addresses rather
// than contents.
TEST(UnitActionTables, AreTheInstalledSet) {
    const ActionTableSet& installed = InstalledActionTables();
    EXPECT_EQ(installed.start, &StartTable);
    EXPECT_EQ(installed.update, &UpdateTable);
    EXPECT_EQ(installed.end, &EndTable);
    EXPECT_EQ(installed.condition, &ConditionTable);
}

// Each code packs the class into the high byte and the action into the low one. The list holds 9
// warrior codes, 7 for class 1, 6 for class 2, 8 for class 3 and 8 for class 4, 38 in all.
TEST(UnitActionTables, HoldTheKeysOfEveryClassAndNoConditionForDeath) {
    const std::vector<std::uint16_t> codes{0,    1,    2,    3,    9,    10,   11,   12,   13,   256,
                                           258,  259,  264,  265,  273,  274,  512,  513,  514,  515,
                                           521,  528,  768,  769,  770,  771,  773,  774,  775,  777,
                                           1024, 1025, 1026, 1027, 1043, 1044, 1045, 1046};
    // Guards the literal above, so that adding or dropping a code has to be matched by the
    // expected count.
    ASSERT_EQ(codes.size(), 38u);
    std::set<ActionKey> keys;
    for (std::uint16_t code : codes)
        keys.insert(ActionKey::FromCode(code));
    // The start, update and end tables must each hold exactly the 38 keys, and every key needs a
    // non-null callback.
    for (const ActionCallbackTable* table : {&StartTable, &UpdateTable, &EndTable}) {
        std::set<ActionKey> held;
        for (const auto& [key, callback] : *table) {
            held.insert(key);
            EXPECT_NE(callback, nullptr);
        }
        EXPECT_EQ(held, keys);
    }
    std::set<ActionKey> conditions;
    for (const auto& [key, condition] : ConditionTable)
        conditions.insert(key);
    // Action 3 appears once per class (codes 3, 259, 515, 771 and 1027), so 38 − 5 = 33 keys carry
    // a condition.
    EXPECT_EQ(conditions.size(), 33u);
    for (const ActionKey& key : keys)
        EXPECT_EQ(conditions.count(key), key.action == 3 ? 0u : 1u) << key.Code();
    // Keys order by action first.
    EXPECT_LT(ActionKey(0, 4), ActionKey(1, 0));
    // 769 = 3·256 + 1, so the constructor takes the action first and the class second.
    EXPECT_EQ(ActionKey::FromCode(769), ActionKey(1, 3));
}

// Action 9 is the only one checked here that shares one start, update and end triple across
// classes 0 to 3. No code of the form 4·256 + 9 appears in the list above.
TEST(UnitActionTables, StunIsOneTripleForFourClassesAndTheBossHasNone) {
    for (std::uint8_t classType = 0; classType < 4; ++classType) {
        const ActionKey key(9, classType);
        // at throws on a missing key, which turns an absent entry into a test failure rather than
        // undefined behaviour.
        EXPECT_EQ(StartTable.at(key), &StunStart);
        EXPECT_EQ(UpdateTable.at(key), &StunUpdate);
        EXPECT_EQ(EndTable.at(key), &StunEnd);
        EXPECT_EQ(ConditionTable.at(key), &AlwaysCondition);
    }
    // Uses count rather than at, so the absence of the key is the expected result rather than an
    // exception.
    EXPECT_EQ(StartTable.count(ActionKey(9, 4)), 0u);
}

TEST(UnitActionTables, SelectedEntriesNameTheirCallbacks) {
    struct Row {
        std::uint16_t code;
        ActionCallback start, end;
        ActionCondition condition;
    };
    // Only the start, end and condition callbacks are compared here. Several conditions, such as
    // AttackCondition and AlwaysCondition, are shared between classes.
    const Row rows[] = {
        {1, &WarriorAttackStart, &WarriorAttackEnd, &AttackCondition},
        {12, &WarriorStrikeStart, &WarriorStrikeEnd, &StrikeCondition},
        {13, &WarriorStrikeMoveStart, &WarriorStrikeMoveEnd, &StrikeMoveCondition},
        {256, &HealerMoveToTargetStart, &HealerMoveToTargetEnd, &HealerMoveCondition},
        {264, &HealerHealStart, &HealerHealEnd, &HealCondition},
        {512, &CrossbowManMoveToTargetStart, &CrossbowManMoveToTargetEnd, &RangedMoveCondition},
        {513, &CrossbowManAttackStart, &CrossbowManAttackEnd, &RangedAttackCondition},
        {773, &CavalryMoveAwayStart, &CavalryMoveAwayEnd, &OpponentAliveCondition},
        {774, &CavalryChargeStart, &CavalryChargeEnd, &MoveToTargetCondition},
        {1043, &BossTripleStabStart, &BossTripleStabEnd, &AttackCondition},
        {1044, &BossFloorSpikeStart, &BossFloorSpikeEnd, &OpponentAdjacentCondition},
        {1046, &BossBattleStartStart, &BossBattleStartEnd, &AlwaysCondition},
    };
    for (const Row& row : rows) {
        const ActionKey key = ActionKey::FromCode(row.code);
        EXPECT_EQ(StartTable.at(key), row.start) << row.code;
        EXPECT_EQ(EndTable.at(key), row.end) << row.code;
        EXPECT_EQ(ConditionTable.at(key), row.condition) << row.code;
    }
}

// The callbacks' common start and end, through the tables.
TEST(UnitActionCallbacks, StartAndEndFollowTheBoardsContract) {
    // The callbacks read and write through parallel one-element vectors in UnitArrays and get
    // index 0 into them. Each pointer has to be set before a callback runs.
    EventManager events;
    EntityManager entities(&events, 1u << 12);
    BoardGraph board;
    CommandBuffer commands;
    EntityQuery query;
    query.entities = {Entity{1, 0}};
    std::vector<COMPONENT::AIData> ai(1);
    std::vector<COMPONENT::Movement> movement(1);
    // The expected timers below (0.25 for Idle, 3 for Death) are the values the callbacks give for
    // this speed.
    movement[0].Speed = 2.0f;
    // A valid target is set first so the Idle start can be seen resetting it to InvalidEntity.
    ai[0].Target = Entity{5, 0};
    UnitArrays arrays;
    arrays.query = &query;
    arrays.aiData = &ai;
    arrays.movement = &movement;
    std::vector<COMPONENT::CharacterData> characters(1);
    std::vector<COMPONENT::GridData> grids(1);
    std::vector<COMPONENT::Transform> transforms(1);
    std::vector<COMPONENT::ActionList> lists(1);
    arrays.characterData = &characters;
    arrays.gridData = &grids;
    arrays.transform = &transforms;
    arrays.actionList = &lists;

    // Idle of the warrior, the healer and the boss.
    for (std::uint16_t code : {2, 258, 1026}) {
        // Codes 2, 258 and 1026 are action 2 for classes 0, 1 and 4.
        const ActionKey key = ActionKey::FromCode(code);
        StartTable.at(key)(0, &arrays, board, entities, commands, events);
        EXPECT_TRUE(ai[0].IsActive);
        EXPECT_TRUE(ai[0].IsInAction);
        EXPECT_FALSE(ai[0].IsDead);
        EXPECT_EQ(ai[0].CurrAction, key.action);
        EXPECT_FLOAT_EQ(ai[0].TotalTimer, 0.25f);
        EXPECT_EQ(ai[0].ElapsedTime, 0.0f);
        EXPECT_EQ(ai[0].Target, InvalidEntity);
        // A non-zero time shows that the update callback leaves it untouched.
        ai[0].ElapsedTime = 1.0f;
        UpdateTable.at(key)(0, &arrays, board, entities, commands, events);
        EXPECT_EQ(ai[0].ElapsedTime, 1.0f) << "the board advances the time, not the update";
        // End clears both timers and moves the action into PrevAction, leaving 24 in CurrAction
        // with IsInAction false.
        EndTable.at(key)(0, &arrays, board, entities, commands, events);
        EXPECT_FALSE(ai[0].IsInAction);
        EXPECT_EQ(ai[0].TotalTimer, 0.0f);
        EXPECT_EQ(ai[0].ElapsedTime, 0.0f);
        EXPECT_EQ(ai[0].PrevAction, key.action);
        EXPECT_EQ(ai[0].CurrAction, 24);
    }
    // Class 2's Death runs outside the loop because it sets IsDead and is never ended here.
    StartTable.at(ActionKey(3, 2))(0, &arrays, board, entities, commands, events);
    EXPECT_TRUE(ai[0].IsDead);
    EXPECT_EQ(ai[0].CurrAction, 3);
    EXPECT_FLOAT_EQ(ai[0].TotalTimer, 3.0f);
    // None of these starts or ends queued a command.
    EXPECT_TRUE(commands.Empty());
}

} // namespace
