// The replaceable sources of randomness: seeds for the Mersenne Twister
// generators and the calendar second that reseeds the 15-bit generator.
#include "kv/core/CalendarClock.h"
#include "kv/core/SeedSource.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(SeedSource, AScopedSourceIsInForceUntilItsScopeEnds)
{
    // The default source is kept so the test can check it is back in force once the scopes end and
    // after nullptr is set.
    KV::SeedSource& standard = KV::GetSeedSource();
    KV::FixedSeedSource outer(11);
    {
        KV::ScopedSeedSource outerScope(outer);
        EXPECT_EQ(KV::NextSeed(), 11u);
        KV::FixedSeedSource inner(22);
        {
            KV::ScopedSeedSource innerScope(inner);
            EXPECT_EQ(KV::NextSeed(), 22u);
        }
        // Ending the inner scope restores the outer source, not the default: scopes nest like a
        // stack.
        EXPECT_EQ(KV::NextSeed(), 11u);
    }
    EXPECT_EQ(&KV::GetSeedSource(), &standard);
    // SetSeedSource installs a source with no scope, and passing nullptr returns to the standard
    // one.
    KV::SetSeedSource(&outer);
    EXPECT_EQ(KV::NextSeed(), 11u);
    KV::SetSeedSource(nullptr);
    EXPECT_EQ(&KV::GetSeedSource(), &standard);
}

TEST(CalendarClock, TheSystemClockIsTheCalendarAndAManualOneCanStandIn)
{
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    // A tolerance of two seconds allows the calendar second to tick between the two reads.
    EXPECT_NEAR(static_cast<double>(KV::CalendarSeconds()), static_cast<double>(now), 2.0);
    KV::ManualCalendarClock clock(100);
    {
        // The manual clock is read only while the scope lasts; afterwards the system calendar is
        // back.
        KV::ScopedCalendarClock scope(clock);
        EXPECT_EQ(KV::CalendarSeconds(), 100);
        clock.Advance(5);
        EXPECT_EQ(KV::CalendarSeconds(), 105);
    }
    EXPECT_NEAR(static_cast<double>(KV::CalendarSeconds()), static_cast<double>(now), 2.0);
}

} // namespace
