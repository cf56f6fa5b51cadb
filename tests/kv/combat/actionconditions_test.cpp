// The action conditions and the opponent, ally and priority helpers over hand
// made unit arrays on a small board.
#include "HandUnits.h"

#include "kv/combat/ActionConditions.h"
#include "kv/combat/UnitQueries.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace KV;
using namespace KV::COMPONENT;

// One hand-made unit: its side, its tile, its Stats weight and range (range 1 by default), and
// whether its AI is dead.
struct UnitSpec {
    std::uint8_t side;
    std::int32_t x, y;
    std::int32_t weight = 0;
    std::int32_t range = 1;
    bool dead = false;
};

// Units on a free 10 x 5 board; each stands on its tile for the graph.
class Units : public combattest::HandUnits {
public:
    // Units are added in spec order. HandUnits numbers entities from 1, so unit i is Entity{i + 1,
    // 0}. Dead units are still added and hold their tiles.
    explicit Units(const std::vector<UnitSpec>& specs) {
        BuildFreeBoard(10, 5);
        for (const UnitSpec& spec : specs) {
            Add(spec.side, spec.x, spec.y);
            ais.back().IsDead = spec.dead;
            stats.back().Weight = spec.weight;
            stats.back().Range = spec.range;
        }
        Wire();
    }

    // Runs a condition for unit index unit, 0 by default, over these arrays and this board.
    bool Test(ActionCondition condition, std::uint64_t unit = 0) { return condition(unit, &arrays, board); }
};

TEST(UnitQueries, OpponentsAlliesAndThePriorityOpponentSkipTheDead) {
    // Unit 0 on side 0 has opponents 1 and 4. Unit 2 is dead and unit 5 is on side 2, so both are
    // left out. Unit 3 is its only ally, since it excludes itself. Units 1 and 4 tie at weight 5
    // and the first wins; dead unit 2's weight of 7 does not count.
    Units units({{0, 1, 1}, {1, 2, 1, 5}, {1, 3, 1, 7, 1, true}, {0, 4, 1}, {1, 5, 1, 5}, {2, 6, 1, 9}});
    EXPECT_EQ(GetOpponents(0, &units.arrays), (std::vector<std::uint64_t>{1, 4}));
    EXPECT_EQ(GetAllies(0, &units.arrays), (std::vector<std::uint64_t>{3}));
    EXPECT_EQ(GetPriorityOpponent(0, &units.arrays), 1) << "the first of equal weights, the dead one ignored";
    // A unit of side 2 takes side 0 as its opponents.
    EXPECT_EQ(GetOpponents(5, &units.arrays), (std::vector<std::uint64_t>{0, 3}));
    // Unit 5's opponents, 0 and 3, both have weight 0, and -1 is expected.
    EXPECT_EQ(GetPriorityOpponent(5, &units.arrays), -1);
}

TEST(ActionConditions, AdjacencyWithAndWithoutAPriorityOpponent) {
    struct Row {
        const char* name;
        std::vector<UnitSpec> units;
        bool attack, move, anyAdjacent;
    };
    // With equal weights the first opponent is the priority one, so in the fourth row the adjacent
    // second opponent does not allow an attack. In the fifth row the weight-4 neighbour outranks
    // weight 1.
    const Row rows[] = {
        {"no opponents", {{0, 2, 2}, {0, 3, 2}}, false, false, false},
        {"weight 0 opponent next door", {{0, 2, 2}, {1, 3, 2}}, true, false, true},
        {"weight 0 opponent far away", {{0, 2, 2}, {1, 6, 2}}, false, true, false},
        {"equal weights, only the second adjacent", {{0, 2, 2}, {1, 6, 2, 5}, {1, 3, 2, 5}}, false, true, true},
        {"priority adjacent, another not", {{0, 2, 2}, {1, 7, 2, 1}, {1, 2, 3, 4}}, true, false, true},
        {"a dead neighbour is still a tile of the side", {{0, 2, 2}, {1, 2, 1, 0, 1, true}, {1, 8, 4}}, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Units units(row.units);
        EXPECT_EQ(units.Test(&AttackCondition), row.attack);
        EXPECT_EQ(units.Test(&MoveToTargetCondition), row.move);
        EXPECT_EQ(units.Test(&OpponentAdjacentCondition), row.anyAdjacent);
    }
}

TEST(ActionConditions, SpecialTargetDecidesStrikeAndIgnoresDeath) {
    // Unit 1 stands beside unit 0; unit 2 is dead, four columns away.
    Units units({{0, 2, 2}, {1, 3, 2}, {1, 6, 2, 0, 1, true}});
    EXPECT_TRUE(units.Test(&StrikeCondition)) << "no target named: like OpponentAdjacentCondition";
    EXPECT_FALSE(units.Test(&StrikeMoveCondition));
    // Entity{3, 0} is unit index 2.
    units.ais[0].SpecialTarget = Entity{3, 0}; // dead, far away
    EXPECT_FALSE(units.Test(&StrikeCondition));
    EXPECT_FALSE(units.Test(&StrikeMoveCondition)) << "an opponent stands beside it";
    Units apart({{0, 2, 2}, {1, 5, 3}, {1, 6, 2, 0, 1, true}});
    apart.ais[0].SpecialTarget = Entity{3, 0};
    EXPECT_FALSE(apart.Test(&StrikeCondition));
    EXPECT_TRUE(apart.Test(&StrikeMoveCondition)) << "nobody beside it: it walks toward the dead target";
    // Entity{1, 0} is unit 0 itself, and naming itself acts as if no target were set.
    units.ais[0].SpecialTarget = Entity{1, 0}; // itself: not a target
    EXPECT_TRUE(units.Test(&StrikeCondition));
    units.ais[0].SpecialTarget = Entity{2, 0};
    EXPECT_TRUE(units.Test(&StrikeCondition));
    EXPECT_FALSE(units.Test(&StrikeMoveCondition));

    Units alone({{0, 2, 2}});
    EXPECT_FALSE(alone.Test(&StrikeCondition));
    EXPECT_FALSE(alone.Test(&StrikeMoveCondition));
}

// The walk toward a marked enemy waits while the unit has an opponent to fight
// where it stands; a Strike still needs the marked enemy itself beside it.
TEST(ActionConditions, StrikeMoveWaitsWhileTheUnitCanFightWhereItStands) {
    struct Row {
        const char* name;
        std::vector<UnitSpec> units; // the marked enemy is the second
        bool strike, strikeMove;
    };
    // In the last three rows an opponent stands beside unit 0. The walk waits in each of them
    // except when a weight-5 opponent stands elsewhere.
    const Row rows[] = {
        {"mark beside it", {{0, 2, 2}, {1, 3, 2}}, true, false},
        {"mark away, nobody beside it", {{0, 2, 2}, {1, 6, 2}, {1, 5, 4}}, false, true},
        {"mark away, another opponent beside it", {{0, 2, 2}, {1, 6, 2}, {1, 2, 3}}, false, false},
        {"mark away, another beside it and the priority one elsewhere", {{0, 2, 2}, {1, 6, 2}, {1, 2, 3}, {1, 8, 4, 5}},
         false, true},
        {"mark away, the priority one beside it", {{0, 2, 2}, {1, 6, 2}, {1, 2, 3, 5}}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Units units(row.units);
        units.ais[0].SpecialTarget = Entity{2, 0};
        EXPECT_EQ(units.Test(&StrikeCondition), row.strike);
        EXPECT_EQ(units.Test(&StrikeMoveCondition), row.strikeMove);
    }
}

TEST(ActionConditions, RowReachIncludesRangeAndHealReachExcludesIt) {
    struct Row {
        std::int32_t opponentX, opponentY;
        bool attack;
    };
    for (const Row& row : {Row{5, 2, true}, Row{6, 2, false}, Row{3, 3, false}, Row{0, 2, true}}) {
        SCOPED_TRACE(row.opponentX * 10 + row.opponentY);
        // Unit 0 is at (2, 2) with range 3. (5, 2) and (0, 2) lie on its row within 3, and (6, 2)
        // is 4 away. (3, 3) is off the row, so it fails though it is only 2 away by Manhattan
        // distance. Whenever an opponent exists, moving is the opposite of attacking.
        Units units({{0, 2, 2, 0, 3}, {1, row.opponentX, row.opponentY}});
        EXPECT_EQ(units.Test(&RangedAttackCondition), row.attack);
        EXPECT_EQ(units.Test(&RangedMoveCondition), !row.attack);
    }
    Units none({{0, 2, 2, 0, 3}});
    EXPECT_FALSE(none.Test(&RangedAttackCondition));
    EXPECT_FALSE(none.Test(&RangedMoveCondition));
    // The priority opponent decides even when another is in reach.
    Units priority({{0, 2, 2, 0, 3}, {1, 3, 2}, {1, 9, 2, 2}});
    EXPECT_FALSE(priority.Test(&RangedAttackCondition));

    // The healer is at (4, 2) with range 2 and its ally at (5, 3), distance 2. Moved to (5, 2),
    // the ally is 1 away.
    Units healer({{1, 4, 2, 0, 2}, {1, 5, 3}});
    EXPECT_FALSE(healer.Test(&HealCondition)) << "Manhattan 2 is not below Range 2";
    EXPECT_TRUE(healer.Test(&HealerMoveCondition));
    healer.grids[1] = GridData(5, 2, 0, 0);
    EXPECT_TRUE(healer.Test(&HealCondition));
    EXPECT_FALSE(healer.Test(&HealerMoveCondition));
    // The only ally is dead, and the opponent at (8, 2) has no effect on either condition.
    Units lonely({{1, 4, 2, 0, 2}, {1, 5, 2, 0, 1, true}, {0, 8, 2}});
    EXPECT_TRUE(lonely.Test(&HealCondition)) << "true without allies";
    EXPECT_FALSE(lonely.Test(&HealerMoveCondition));
}

TEST(ActionConditions, OpponentAliveAndAlways) {
    // The only opponent is dead; the living ally does not count.
    Units dead({{0, 1, 1}, {1, 5, 1, 0, 1, true}, {0, 3, 3}});
    EXPECT_FALSE(dead.Test(&OpponentAliveCondition));
    EXPECT_TRUE(dead.Test(&AlwaysCondition));
    dead.ais[1].IsDead = false;
    EXPECT_TRUE(dead.Test(&OpponentAliveCondition));
    // AlwaysCondition holds even with null arrays.
    EXPECT_TRUE(AlwaysCondition(0, nullptr, dead.board));
}

} // namespace
