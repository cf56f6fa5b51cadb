// Level2 from its entry to the credits' win screen, played through the mouse
// by the scripted card player (CardPlayer.h): the boss, released by the 8th
// kill, is beaten for a few seeds.
#include "CardPlayer.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace leveltest;

namespace {

class Level2WithCards : public CardPlayer {};

TEST_P(Level2WithCards, BeatsTheBossAndEndsOnTheCreditsWinScreen)
{
    const PlayResult result = PlayLevel(kLevel2);
    EXPECT_GT(result.plays, 0);
    EXPECT_EQ(result.wave, 3) << "the boss's wave";
    ASSERT_TRUE(result.ended) << "the waves still run after " << result.seconds << " s";
    EXPECT_TRUE(result.won) << "lost after " << result.seconds << " s";
    EXPECT_EQ(result.scene, kGameWinCredit);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Level2WithCards, ::testing::Range(std::uint32_t{3}, std::uint32_t{7}));

} // namespace
