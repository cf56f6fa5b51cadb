#pragma once
// A monotonic high-resolution counter, read as ticks, with its tick rate.

#include <cstdint>

namespace platform {

// Ticks since an arbitrary fixed point; never goes backwards.
std::int64_t PerformanceCounter();

// Ticks per second of PerformanceCounter.
std::int64_t PerformanceFrequency();

} // namespace platform
