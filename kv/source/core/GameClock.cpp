/*
 * Keeps one fixed-step frame clock for the program in file-wide state. UpdateFrameTimer, called
 * once per frame, measures real elapsed time from the time source, adds it to an accumulator and
 * counts how many whole fixed steps fit. The getters report that count, the measured frame time
 * and the scaled values. ResetFrameTimer restarts the measurement and drops any leftover time.
 */
#include "kv/core/GameClock.h"

#include "kv/core/TimeSource.h"

namespace KV {

namespace {

struct ClockState
{
    double fixedStep = 1.0 / 60.0;
    double timeScale = 1.0;
    std::int64_t lastTime = 0;
    double frameTime = 0.0;
    double accumulator = 0.0;
    std::int32_t stepCount = 0;
};

ClockState g_clock;

// The clock runs from program start, so the first measured pass catches up the
// loading time.
struct ClockStart
{
    ClockStart() { ResetFrameTimer(); }
};

const ClockStart g_clockStart;

} // namespace

void UpdateFrameTimer()
{
    const std::int64_t now = NowNanoseconds();
    const double step = g_clock.fixedStep;
    g_clock.stepCount = 0;
    g_clock.frameTime = static_cast<double>(now - g_clock.lastTime) / 1e9;
    g_clock.accumulator += g_clock.frameTime;
    // With the default 1/60 s step, a 0.04 s frame gives 2 steps and leaves about 0.0067 s for the
    // next call; stepCount was zeroed above, so it counts only this frame.
    while (g_clock.accumulator >= step) {
        g_clock.accumulator -= step;
        ++g_clock.stepCount;
    }
    g_clock.lastTime = now;
}

void ResetFrameTimer()
{
    g_clock.lastTime = NowNanoseconds();
    g_clock.frameTime = 0.0;
    g_clock.accumulator = 0.0;
    g_clock.stepCount = 0;
}

double GetTimeUntilNextStep()
{
    // Only a SteadyTimeSource gives a wait; any other source gets 0.
    if (dynamic_cast<const SteadyTimeSource*>(&GetTimeSource()) == nullptr)
        return 0.0;
    const double pending = g_clock.accumulator + static_cast<double>(NowNanoseconds() - g_clock.lastTime) / 1e9;
    return pending >= g_clock.fixedStep ? 0.0 : g_clock.fixedStep - pending;
}

double GetDeltaTime()
{
    // Uses the fixed step, not the measured frame time, scaled: 1/60 s at scale 0.5 gives 1/120 s.
    return g_clock.fixedStep * g_clock.timeScale;
}

double GetFixedTimeStep()
{
    return g_clock.fixedStep;
}

std::int32_t GetStepCount()
{
    return g_clock.stepCount;
}

void SetTimeScale(double scale)
{
    g_clock.timeScale = scale;
}

double GetTimeScale()
{
    return g_clock.timeScale;
}

double GetFrameTime()
{
    return g_clock.frameTime;
}

double GetScaledFrameTime()
{
    return g_clock.frameTime * g_clock.timeScale;
}

double GetFrameRate()
{
    return 1.0 / g_clock.frameTime;
}

void SetFixedFrameRate(double framesPerSecond)
{
    g_clock.fixedStep = 1.0 / framesPerSecond;
}

void SetFrameTime(std::int32_t seconds)
{
    g_clock.frameTime = seconds;
}

} // namespace KV
