// Target choice, the damage roll and straight-line reach over hand made unit
// arrays on a small board.
#include "HandUnits.h"

#include "kv/combat/Targeting.h"
#include "kv/core/Random.h"
#include "kv/core/SeedSource.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using namespace KV;
using namespace KV::COMPONENT;

struct Unit {
    std::uint8_t side;
    std::int32_t x, y;
    float health = 10.0f;
    float phyAtt = 1.0f;
    std::int32_t courage = 1;
};

class Board : public combattest::HandUnits {
public:
    explicit Board(const std::vector<Unit>& units, std::int32_t width = 6, std::int32_t height = 4) {
        BuildFreeBoard(width, height);
        for (const Unit& u : units) {
            Add(u.side, u.x, u.y);
            stats.back().CurrentHealth = u.health;
            stats.back().PhyAtt = u.phyAtt;
            stats.back().Courage = u.courage;
        }
        Wire();
    }
};

TEST(ChooseTarget, EmptyAndSingleListsWhateverTheFilter) {
    Board b({{0, 0, 0}, {1, 3, 0}});
    for (int filter = 0; filter <= 16; ++filter) {
        const auto f = static_cast<std::uint8_t>(filter);
        EXPECT_EQ(ChooseTarget({}, f, 0, &b.arrays), -1) << "filter " << filter;
        EXPECT_EQ(ChooseTarget({1}, f, 0, &b.arrays), 1) << "filter " << filter;
    }
}

TEST(ChooseTarget, PoliciesPickTheirExtremeAndGiveTiesToTheEarlier) {
    // Unit 0 acts; candidates 1..4.
    Board b({{0, 0, 0},
             {1, 3, 0, 5.0f, 4.0f, 2},
             {1, 1, 2, 9.0f, 4.0f, 2},  // distance 3, like unit 1
             {1, 5, 3, 9.0f, 1.0f, 7},  // distance 8
             {1, 1, 0, 2.0f, 8.0f, 1}}); // distance 1
    const std::vector<std::uint64_t> all{1, 2, 3, 4};
    struct Row {
        std::uint8_t filter;
        std::int64_t expected;
    } rows[] = {
        {1, 2},  // highest HP: 2 and 3 tie at 9, 2 comes first
        {2, 4},  // lowest HP
        {3, 4},  // highest physical attack
        {4, 3},  // lowest physical attack
        {7, 3},  // highest courage
        {8, 4},  // lowest courage
        {13, 4}, // closest
        {14, 3}, // furthest
        {15, 1}, // invalid filter: the first
        {99, 1}, // no policy: the first
    };
    for (const Row& row : rows)
        EXPECT_EQ(ChooseTarget(all, row.filter, 0, &b.arrays), row.expected) << "filter " << int(row.filter);
    // Closest among two at equal distance: the earlier.
    EXPECT_EQ(ChooseTarget({2, 1}, 13, 0, &b.arrays), 2);
    EXPECT_EQ(ChooseTarget({1, 2}, 13, 0, &b.arrays), 1);
    EXPECT_EQ(TargetPolicyTable().size(), 15u);
    EXPECT_EQ(TargetPolicyTable().count(15), 0u);
}

TEST(ChooseTarget, RandomIsSeededFromTheSeedSourceAndReachesEveryCandidate) {
    Board b({{0, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}});
    const std::vector<std::uint64_t> all{1, 2, 3};
    FixedSeedSource seeds(7);
    ScopedSeedSource scope(seeds);
    ReseedTargetRandom();
    std::vector<std::int64_t> first;
    for (int i = 0; i < 30; ++i)
        first.push_back(ChooseTarget(all, 0, 0, &b.arrays));
    ReseedTargetRandom();
    std::set<std::int64_t> seen;
    for (int i = 0; i < 30; ++i) {
        const std::int64_t pick = ChooseTarget(all, 0, 0, &b.arrays);
        EXPECT_EQ(pick, first[static_cast<std::size_t>(i)]);
        seen.insert(pick);
    }
    EXPECT_EQ(seen, (std::set<std::int64_t>{1, 2, 3}));
}

TEST(RollDamage, FixedRollsAndTheFiveValuesOfVarianceAQuarter) {
    EXPECT_FLOAT_EQ(RollDamage(10.0f, 10.0f, 0.0f), 5.0f);
    EXPECT_FLOAT_EQ(RollDamage(12.0f, 0.0f, 0.0f), 12.0f);
    // Defence 0 makes the result the roll itself.
    SRand(3);
    std::set<float> values;
    for (int i = 0; i < 400; ++i)
        values.insert(RollDamage(10.0f, 0.0f, 0.25f));
    EXPECT_EQ(values, (std::set<float>{7.5f, 8.5f, 9.5f, 10.5f, 11.5f}));
}

TEST(RollDamage, NoDivisionByZeroOrNegativeSum) {
    struct Row {
        float attack, defence, expected;
    } rows[] = {
        {5.0f, -5.0f, 5.0f},   // v + defence = 0: the roll itself
        {5.0f, -9.0f, 5.0f},   // negative sum
        {0.0f, 0.0f, 0.0f},    // nothing at all
        {-3.0f, 1.0f, 0.0f},   // a negative roll is never returned
    };
    for (const Row& row : rows) {
        const float result = RollDamage(row.attack, row.defence, 0.0f);
        EXPECT_FLOAT_EQ(result, row.expected) << row.attack << " vs " << row.defence;
    }
    // A negative variance makes no draw and no negative modulus.
    EXPECT_FLOAT_EQ(RollDamage(10.0f, 0.0f, -0.5f), 15.0f);
}

TEST(StraightLineReach, CornersEdgesAndBlockers) {
    // 6 x 4 board; unit 0 (player) acts, anchors vary.
    Board b({{0, 0, 0}, {1, 2, 2}, {0, 5, 3}, {1, 2, 3}});
    // Corner (0, 0): only up and right, clipped to the board.
    auto ends = StraightLineReach(10, 0, 0, &b.arrays, b.board);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].X, 0);
    EXPECT_EQ(ends[0].Y, 3);
    EXPECT_EQ(ends[0].Direction, 0);
    EXPECT_EQ(ends[1].X, 5);
    EXPECT_EQ(ends[1].Y, 0);
    EXPECT_EQ(ends[1].Direction, 3);

    // Anchor the enemy at (2, 2): up holds another enemy at once -> nothing up.
    ends = StraightLineReach(2, 0, 1, &b.arrays, b.board);
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(ends[0].Direction, 1); // down to (2, 0)
    EXPECT_EQ(ends[0].Y, 0);
    EXPECT_EQ(ends[1].Direction, 3); // right two steps
    EXPECT_EQ(ends[1].X, 4);
    EXPECT_EQ(ends[2].Direction, 2); // left two steps
    EXPECT_EQ(ends[2].X, 0);

    // The player's own unit at (5, 3) does not stop a player's line; an
    // unpassable rock does.
    b.board.SetTerrain(3, 0, ToByte(TerrainType::Unpassable), 1, 1);
    ends = StraightLineReach(10, 0, 0, &b.arrays, b.board);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1].X, 2) << "stops before the rock";
    Board own({{0, 0, 3}, {0, 3, 3}});
    ends = StraightLineReach(10, 0, 0, &own.arrays, own.board);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1].Direction, 3);
    EXPECT_EQ(ends[1].X, 5) << "an ally does not stop the line";
    // Reach 0 yields nothing.
    EXPECT_TRUE(StraightLineReach(0, 0, 0, &b.arrays, b.board).empty());
}

TEST(Targeting, FacingAndDirectionOfDelta) {
    EXPECT_EQ(DirectionOfDelta(0), 4);
    EXPECT_EQ(DirectionOfDelta(3), 0);
    EXPECT_EQ(DirectionOfDelta(-1), 1);
    EXPECT_EQ(FacingToward(2, 2, 3, 5), 3);
    EXPECT_EQ(FacingToward(2, 2, 1, 0), 2);
    EXPECT_EQ(FacingToward(2, 2, 2, 3), 0);
    EXPECT_EQ(FacingToward(2, 2, 2, 1), 1);
    EXPECT_EQ(FacingToward(2, 2, 2, 2), 4);
}

TEST(Targeting, UnitsOnTilesAndAdjacentOpponents) {
    Board b({{0, 2, 2}, {1, 3, 2}, {1, 2, 1}, {0, 1, 2}, {1, 4, 2}});
    EXPECT_EQ(UnitsOnTiles({{4, 2}, {0, 0}, {3, 2}}, &b.arrays), (std::vector<std::uint64_t>{4, 1}));
    auto adjacent = AdjacentOpponents(0, &b.arrays, b.board);
    std::set<std::uint64_t> set(adjacent.begin(), adjacent.end());
    EXPECT_EQ(set, (std::set<std::uint64_t>{1, 2}));
}

// A dying unit has freed its tile but keeps its GridData until its Death ends;
// the living unit that stepped onto the tile is the one found there.
TEST(Targeting, UnitsOnTilesPassOverBodies) {
    // Unit 1 lies dead on (3, 2) before unit 2, who now holds that tile; unit 3
    // lies dead on (2, 1), a tile nobody took again.
    Board b({{0, 2, 2}, {1, 3, 2}, {1, 3, 2}, {1, 2, 1}});
    b.ais[1].IsDead = true;
    b.ais[3].IsDead = true;
    b.board.SetOccupant(2, 1, ToByte(FractionType::NoFraction), 1);
    EXPECT_EQ(UnitsOnTiles({{3, 2}, {2, 1}}, &b.arrays), (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(AdjacentOpponents(0, &b.arrays, b.board), (std::vector<std::uint64_t>{2}));
}

} // namespace
