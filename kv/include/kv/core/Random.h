// The engine's random numbers: the classic C library generator with 15-bit
// results, which the game's arithmetic relies on (glibc's rand() reaches 2^31-1).
#pragma once

#include <cstdint>

namespace KV {

inline constexpr int RandMax = 32767;

// Next number in 0..RandMax.
int Rand();
// Restarts the sequence; the sequence before any call is that of seed 1.
void SRand(std::uint32_t seed);

} // namespace KV
