/*
 * A shared linear congruential generator returning 15-bit values from 0 to 32767, reseeded by
 * SRand.
 */
#include "kv/core/Random.h"

namespace KV {

namespace {

std::uint32_t g_state = 1;

} // namespace

int Rand()
{
    g_state = g_state * 1103515245u + 12345u;
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

void SRand(std::uint32_t seed)
{
    g_state = seed;
}

} // namespace KV
