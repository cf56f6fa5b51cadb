// The calendar time in whole seconds, as the C library's time() gives it. Code
// that seeds the 15-bit generator with the time asks the clock in force, so
// tests can pin the second and get the same numbers every run.
#pragma once

#include <cstdint>

namespace KV {

class CalendarClock
{
public:
    virtual ~CalendarClock() = default;
    // Seconds since the epoch.
    virtual std::int64_t Seconds() const = 0;
};

// The default clock: std::time.
class SystemCalendarClock final : public CalendarClock
{
public:
    std::int64_t Seconds() const override;
};

// A clock that moves only when told to.
class ManualCalendarClock final : public CalendarClock
{
public:
    explicit ManualCalendarClock(std::int64_t start = 0)
        : m_seconds(start)
    {
    }
    std::int64_t Seconds() const override { return m_seconds; }
    void Set(std::int64_t seconds) { m_seconds = seconds; }
    void Advance(std::int64_t seconds) { m_seconds += seconds; }

private:
    std::int64_t m_seconds;
};

// The clock in force; the system's unless another was set.
const CalendarClock& GetCalendarClock();
// Puts clock in force (not owned; it must outlive its use); null restores the system's.
void SetCalendarClock(const CalendarClock* clock);
// GetCalendarClock().Seconds().
std::int64_t CalendarSeconds();

// Puts a clock in force for one scope and restores the previous one after it.
class ScopedCalendarClock
{
public:
    explicit ScopedCalendarClock(const CalendarClock& clock);
    ~ScopedCalendarClock();
    ScopedCalendarClock(const ScopedCalendarClock&) = delete;
    ScopedCalendarClock& operator=(const ScopedCalendarClock&) = delete;

private:
    const CalendarClock* m_previous;
};

} // namespace KV
