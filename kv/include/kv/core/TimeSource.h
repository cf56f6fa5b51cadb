// The one place real time is read. The game clock, the profiler and anything
// that times by the wall clock ask the current time source, so tests can put a
// hand-stepped source in place and step time themselves.
#pragma once

#include <cstdint>

namespace KV {

class TimeSource
{
public:
    virtual ~TimeSource() = default;
    // Monotonic reading in nanoseconds from an arbitrary fixed point.
    virtual std::int64_t Now() const = 0;
};

// The default source: the standard library's steady clock.
class SteadyTimeSource final : public TimeSource
{
public:
    std::int64_t Now() const override;
};

// A source that moves only when told to.
class ManualTimeSource final : public TimeSource
{
public:
    explicit ManualTimeSource(std::int64_t start = 0)
        : m_now(start)
    {
    }
    std::int64_t Now() const override { return m_now; }
    void Set(std::int64_t nanoseconds) { m_now = nanoseconds; }
    void Advance(std::int64_t nanoseconds) { m_now += nanoseconds; }
    void AdvanceSeconds(double seconds) { m_now += static_cast<std::int64_t>(seconds * 1e9); }

private:
    std::int64_t m_now;
};

// The source in force; the steady clock unless another was set.
TimeSource& GetTimeSource();
// Puts source in force (not owned; it must outlive its use); null restores the steady clock.
void SetTimeSource(TimeSource* source);
// GetTimeSource().Now().
std::int64_t NowNanoseconds();

// Puts a source in force for one scope and restores the previous one after it.
class ScopedTimeSource
{
public:
    explicit ScopedTimeSource(TimeSource& source);
    ~ScopedTimeSource();
    ScopedTimeSource(const ScopedTimeSource&) = delete;
    ScopedTimeSource& operator=(const ScopedTimeSource&) = delete;

private:
    TimeSource* m_previous;
};

} // namespace KV
