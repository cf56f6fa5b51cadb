/*
 * Counts nanoseconds on a steady clock, so PerformanceFrequency is fixed at one billion ticks per
 * second.
 */
#include "platform/Time.h"

#include <chrono>

namespace platform {

using Clock = std::chrono::steady_clock;

std::int64_t PerformanceCounter()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

std::int64_t PerformanceFrequency()
{
    return 1'000'000'000;
}

} // namespace platform
