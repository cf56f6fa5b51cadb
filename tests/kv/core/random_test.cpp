/*
 * Checks the 15-bit generator: a fixed sequence from seed 1, every value within 0 to RandMax, and
 * the same values again after reseeding. The seed is shared by all tests, so each test seeds
 * before drawing.
 */
#include "kv/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Random, FollowsTheClassicFifteenBitSequence)
{
    KV::SRand(1);
    const std::vector<int> expected{16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
    std::vector<int> drawn;
    for (std::size_t i = 0; i < expected.size(); ++i)
        drawn.push_back(KV::Rand());
    EXPECT_EQ(drawn, expected);
}

TEST(Random, StaysInRangeAndRepeatsForASeed)
{
    KV::SRand(20261213);
    std::vector<int> first;
    int highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const int value = KV::Rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, KV::RandMax);
        highest = std::max(highest, value);
        if (i < 50)
            first.push_back(value);
    }
    // A highest draw above 32000 out of 100000 shows the values reach the top of the range rather
    // than a narrower one.
    EXPECT_GT(highest, 32000);
    KV::SRand(20261213);
    for (int value : first)
        EXPECT_EQ(KV::Rand(), value);
}

} // namespace
