// Level1 from its entry to the win screen, played through the mouse by the
// scripted card player (CardPlayer.h) for ten seeds.
#include "CardPlayer.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace leveltest;

namespace {

class Level1WithCards : public CardPlayer {};

TEST_P(Level1WithCards, BeatsTheBossAndEndsOnTheWinScreen)
{
    const PlayResult result = PlayLevel(kLevel1);
    EXPECT_GT(result.plays, 0);
    EXPECT_EQ(result.wave, 3) << "the boss's wave";
    ASSERT_TRUE(result.ended) << "the waves still run after " << result.seconds << " s";
    EXPECT_TRUE(result.won) << "lost after " << result.seconds << " s";
    EXPECT_EQ(result.scene, kGameWin);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Level1WithCards, ::testing::Range(std::uint32_t{1}, std::uint32_t{11}));

} // namespace
