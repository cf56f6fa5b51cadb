#include "kv/core/TimeSource.h"

#include <chrono>

namespace KV {

namespace {

// Constant-initialised, so that static initialisers of other files (the game
// clock's among them) may read the time before this file's turn.
constinit TimeSource* g_current = nullptr;

TimeSource& Steady()
{
    static SteadyTimeSource steady;
    return steady;
}

} // namespace

std::int64_t SteadyTimeSource::Now() const
{
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
}

TimeSource& GetTimeSource()
{
    return g_current ? *g_current : Steady();
}

void SetTimeSource(TimeSource* source)
{
    g_current = source;
}

std::int64_t NowNanoseconds()
{
    return GetTimeSource().Now();
}

ScopedTimeSource::ScopedTimeSource(TimeSource& source)
    : m_previous(g_current)
{
    g_current = &source;
}

ScopedTimeSource::~ScopedTimeSource()
{
    g_current = m_previous;
}

} // namespace KV
