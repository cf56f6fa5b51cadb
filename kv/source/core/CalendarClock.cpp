/*
 * Gives the program one replaceable source of wall-clock seconds: a global pointer overrides the
 * default clock based on std::time. ScopedCalendarClock swaps an override in for its lifetime and
 * restores the previous one afterwards.
 */
#include "kv/core/CalendarClock.h"

#include <ctime>

namespace KV {

namespace {

const CalendarClock* g_clock = nullptr;

const SystemCalendarClock& DefaultClock()
{
    static const SystemCalendarClock clock;
    return clock;
}

} // namespace

std::int64_t SystemCalendarClock::Seconds() const
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

const CalendarClock& GetCalendarClock()
{
    return g_clock ? *g_clock : DefaultClock();
}

// Only the pointer is stored, so the clock must outlive its use; null returns to the system clock.
void SetCalendarClock(const CalendarClock* clock)
{
    g_clock = clock;
}

std::int64_t CalendarSeconds()
{
    return GetCalendarClock().Seconds();
}

ScopedCalendarClock::ScopedCalendarClock(const CalendarClock& clock)
    : m_previous(g_clock)
{
    g_clock = &clock;
}

ScopedCalendarClock::~ScopedCalendarClock()
{
    g_clock = m_previous;
}

} // namespace KV
