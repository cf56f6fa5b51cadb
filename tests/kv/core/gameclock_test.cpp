/*
 * Drives the frame timer under a hand-stepped time source, so each update sees an exact elapsed
 * time. The timer and time scale are shared by every test, so the fixture resets the timer before
 * each test and puts the scale back to 1 afterwards. The scoped source replaces the steady clock
 * for the fixture's lifetime. Each test advances the source, calls UpdateFrameTimer, then reads
 * the step count and the times that update produced.
 */
#include "kv/core/GameClock.h"
#include "kv/core/TimeSource.h"

#include <gtest/gtest.h>

namespace {

// Time source values are nanoseconds: a million make a millisecond, so 10 * Millisecond reads back
// as a frame time of 0.010 s.
constexpr std::int64_t Millisecond = 1'000'000;

class GameClockTest : public ::testing::Test
{
protected:
    void SetUp() override { KV::ResetFrameTimer(); }
    void TearDown() override { KV::SetTimeScale(1.0); }

    // Declared before scope, so it is built first and destroyed last, and it outlives the scope
    // that points at it.
    KV::ManualTimeSource time{5'000 * Millisecond};
    KV::ScopedTimeSource scope{time};
};

TEST_F(GameClockTest, ShortPassDrawsWithoutStepsAndCarriesTheTimeOver)
{
    time.Advance(10 * Millisecond);
    KV::UpdateFrameTimer();
    EXPECT_EQ(KV::GetStepCount(), 0);
    EXPECT_DOUBLE_EQ(KV::GetFrameTime(), 0.010);

    time.Advance(10 * Millisecond);
    KV::UpdateFrameTimer();
    // The 10 ms left from the first pass plus 10 ms more makes 20 ms. That holds one fixed step of
    // 1/60 s (about 16.7 ms) and carries about 3.3 ms into the next update.
    EXPECT_EQ(KV::GetStepCount(), 1) << "20 ms hold one step of 16.7 ms";
}

TEST_F(GameClockTest, PassesOfTenMillisecondsMakeSixtyStepsASecond)
{
    int steps = 0;
    for (int pass = 0; pass < 100; ++pass) {
        time.Advance(10 * Millisecond);
        KV::UpdateFrameTimer();
        EXPECT_LE(KV::GetStepCount(), 1);
        steps += KV::GetStepCount();
    }
    // 100 passes of 10 ms make 1 s, which is 60 steps of 1/60 s; the tolerance of one allows for
    // time still carried at the end.
    EXPECT_NEAR(steps, 60, 1);
}

TEST_F(GameClockTest, StallIsCaughtUpWithoutLimit)
{
    time.Advance(2'000 * Millisecond);
    KV::UpdateFrameTimer();
    // 2 s divided by 1/60 s gives 120 steps, all in this one update. The zero-length update that
    // follows shows the backlog was used up here, not spread over later frames.
    EXPECT_NEAR(KV::GetStepCount(), 120, 1);
    time.Advance(0);
    KV::UpdateFrameTimer();
    EXPECT_EQ(KV::GetStepCount(), 0);
}

TEST_F(GameClockTest, TimeScaleScalesOnlyTheDelta)
{
    EXPECT_DOUBLE_EQ(KV::GetDeltaTime(), 1.0 / 60.0);
    KV::SetTimeScale(0.0);
    time.Advance(34 * Millisecond);
    KV::UpdateFrameTimer();
    EXPECT_EQ(KV::GetTimeScale(), 0.0);
    EXPECT_EQ(KV::GetDeltaTime(), 0.0);
    EXPECT_DOUBLE_EQ(KV::GetFixedTimeStep(), 1.0 / 60.0);
    // 34 ms holds two steps of 16.7 ms (33.3 ms). Steps still come from unscaled time, so a scale
    // of 0 does not stop them.
    EXPECT_EQ(KV::GetStepCount(), 2) << "paused systems still run, with a zero delta";
    EXPECT_EQ(KV::GetScaledFrameTime(), 0.0);

    KV::SetTimeScale(0.5);
    EXPECT_DOUBLE_EQ(KV::GetDeltaTime(), 0.5 / 60.0);
}

// The loop sleeps only for real time: under a hand-stepped source there is
// never anything to wait for; under the steady clock, at most one step.
TEST_F(GameClockTest, NothingToWaitForUnderAHandSteppedSource)
{
    time.Advance(5 * Millisecond);
    KV::UpdateFrameTimer();
    EXPECT_EQ(KV::GetTimeUntilNextStep(), 0.0);
}

TEST(GameClockRealTime, WaitIsWhatIsLeftOfTheStep)
{
    KV::ResetFrameTimer();
    const double wait = KV::GetTimeUntilNextStep();
    EXPECT_GT(wait, 0.0);
    EXPECT_LE(wait, KV::GetFixedTimeStep());
}

TEST(TimeSource, SteadyClockByDefaultAndRestoredAfterAScope)
{
    const std::int64_t before = KV::NowNanoseconds();
    {
        KV::ManualTimeSource manual(42);
        KV::ScopedTimeSource scope(manual);
        EXPECT_EQ(KV::NowNanoseconds(), 42);
        manual.AdvanceSeconds(0.5);
        EXPECT_EQ(KV::NowNanoseconds(), 500'000'042);
    }
    EXPECT_GE(KV::NowNanoseconds(), before);
}

} // namespace
