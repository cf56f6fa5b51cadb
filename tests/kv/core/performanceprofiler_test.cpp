/*
 * Checks the profiler's per-section statistics against a manual time source, so each sample lasts
 * exactly the milliseconds given. BeginSample and EndSample bracket a sample and add its length to
 * the section named at the start. The fixture calls Init first, because an uninitialised profiler
 * records nothing. Report writes only through a sink set with SetLogSink, and Shutdown clears the
 * sections.
 */
#include "kv/core/PerformanceProfiler.h"
#include "kv/core/TimeSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using KV::PerformanceProfiler;

class ProfilerTest : public ::testing::Test
{
protected:
    void SetUp() override { profiler.Init(); }

    // One sample of the given length in milliseconds.
    void Sample(const char* name, double milliseconds)
    {
        profiler.BeginSample(name);
        // Milliseconds become whole nanoseconds, so 16.7 ms advances the clock by 16,700,000.
        time.Advance(static_cast<std::int64_t>(std::llround(milliseconds * 1e6)));
        profiler.EndSample();
    }

    const KV::ProfilerSection& Section(const std::string& name) { return profiler.GetSections().at(name); }

    // Declared before scope and profiler, so the source outlives both.
    KV::ManualTimeSource time{1'000'000'000};
    KV::ScopedTimeSource scope{time};
    PerformanceProfiler profiler;
};

TEST_F(ProfilerTest, FirstSampleSetsTheStatistics)
{
    Sample("short", 0.4);
    Sample("frame", 16.7);
    const auto& shortOne = Section("short");
    EXPECT_EQ(shortOne.calls, 1u);
    EXPECT_DOUBLE_EQ(shortOne.total, 0.4);
    EXPECT_DOUBLE_EQ(shortOne.minimum, 0.4);
    EXPECT_DOUBLE_EQ(shortOne.maximum, 0.4);
    EXPECT_DOUBLE_EQ(shortOne.average, 0.4) << "whole part 0 is a multiple of 5";
    EXPECT_DOUBLE_EQ(Section("frame").average, 0.0) << "whole part 16 is not";
    EXPECT_DOUBLE_EQ(Section("frame").latest, 16.7);
    EXPECT_DOUBLE_EQ(profiler.GetLastElapsed(), 16.7);
}

TEST_F(ProfilerTest, AverageIsRefreshedOnlyOnMultiplesOfFive)
{
    Sample("s", 16.7);
    Sample("s", 1.0);
    // The totals run 16.7, 17.7 and 20.3. Of their whole parts only 20 is a multiple of five, so
    // the average is first set here, to 20.3 / 3. At the next sample the total is 26.9, and the
    // average is left as it was.
    Sample("s", 2.6); // total 20.3
    EXPECT_NEAR(Section("s").average, 20.3 / 3, 1e-9);
    Sample("s", 6.6); // total 26.9
    EXPECT_NEAR(Section("s").average, 20.3 / 3, 1e-9);
    EXPECT_EQ(Section("s").calls, 4u);
    EXPECT_DOUBLE_EQ(Section("s").minimum, 1.0);
    EXPECT_DOUBLE_EQ(Section("s").maximum, 16.7);
}

TEST_F(ProfilerTest, NestedSamplesShareTheLatestStart)
{
    profiler.BeginSample("A");
    time.Advance(3'000'000);
    profiler.BeginSample("B");
    time.Advance(2'000'000);
    profiler.EndSample();
    time.Advance(1'000'000);
    profiler.EndSample();
    EXPECT_DOUBLE_EQ(Section("B").total, 2.0);
    // B's begin restarts the one start time, so A's end measures from there: 2 ms + 1 ms = 3 ms,
    // not the 6 ms since A began.
    EXPECT_DOUBLE_EQ(Section("A").total, 3.0) << "charged from B's start";
    EXPECT_TRUE(profiler.GetCallStack().empty());
}

TEST_F(ProfilerTest, NamesAreKeptByValue)
{
    std::string name = "Update";
    profiler.BeginSample(name.c_str());
    // The name is copied at BeginSample, so changing the string before EndSample still files the
    // sample under "Update".
    name = "changed";
    profiler.EndSample();
    Sample("Update", 1);
    EXPECT_EQ(profiler.GetSections().size(), 1u);
    EXPECT_EQ(Section("Update").calls, 2u);
}

TEST_F(ProfilerTest, ReportGoesOnlyToTheSinkInNameOrder)
{
    Sample("B", 1);
    Sample("A", 2);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Without a sink, Report writes nothing to standard output or standard error.
    profiler.Report();
    EXPECT_TRUE(testing::internal::GetCapturedStdout().empty());
    EXPECT_TRUE(testing::internal::GetCapturedStderr().empty());

    std::vector<std::string> lines;
    profiler.SetLogSink([&](const std::string& line) { lines.push_back(line); });
    profiler.Report();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "CALLSTACK of Thread " + std::to_string(static_cast<int>(profiler.GetOwningThread())) + "\n");
    EXPECT_EQ(lines[1], std::string(101, '_') + "\n");
    EXPECT_EQ(lines[2], "| Total time/s | Avg Time/ms  | Call Time/ms |  Min time/ms |  Max time/ms | Calls  | Section\n");
    // A is reported before B although B was sampled first, because sections are listed by name.
    // The total is in seconds, so 2 ms reads 0.0020. The average is 0 because the whole part 2 is
    // not a multiple of five.
    EXPECT_EQ(lines[4], "|       0.0020 |       0.0000 |       2.0000 |       2.0000 |       2.0000 |      1 | A\n");
    EXPECT_EQ(lines[5].substr(lines[5].size() - 4), "| B\n");
    EXPECT_EQ(lines[6], std::string(101, '_') + "\n\n");
}

TEST_F(ProfilerTest, UnmatchedEndsAndMissingInitAreHarmless)
{
    // EndSample with nothing open is ignored, both before any sample and after the only open one
    // has closed.
    profiler.EndSample(); // nothing begun yet
    Sample("s", 1);
    profiler.EndSample(); // nothing open
    EXPECT_EQ(Section("s").calls, 1u);

    PerformanceProfiler uninitialised;
    uninitialised.BeginSample("s");
    uninitialised.EndSample();
    EXPECT_TRUE(uninitialised.GetSections().empty());

    // After Shutdown the sections are empty, and a new BeginSample adds nothing.
    profiler.Shutdown();
    EXPECT_TRUE(profiler.GetSections().empty());
    profiler.BeginSample("after");
    EXPECT_TRUE(profiler.GetSections().empty());
}

TEST(ProfilerSingleton, InstanceIsMadeOnceAndDestroyedOnRequest)
{
    // Get only reads the instance and Instance creates it once. This test relies on no earlier
    // test having created it, and it shows that a second Destroy is tolerated.
    EXPECT_EQ(PerformanceProfiler::Get(), nullptr);
    PerformanceProfiler* profiler = PerformanceProfiler::Instance();
    EXPECT_EQ(PerformanceProfiler::Instance(), profiler);
    EXPECT_TRUE(profiler->Init());
    EXPECT_TRUE(profiler->Shutdown());
    PerformanceProfiler::Destroy();
    EXPECT_EQ(PerformanceProfiler::Get(), nullptr);
    PerformanceProfiler::Destroy();
}

} // namespace
