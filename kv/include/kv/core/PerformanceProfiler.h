// Named timing sections with call counts and statistics in milliseconds. Time
// is read through the time source. A sample that finds the profiler busy on
// another thread is dropped rather than waited for, so profiling never stalls
// a frame.
#pragma once

#include "kv/core/Singleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KV {

struct ProfilerSection
{
    double total = 0.0; // ms
    double average = 0.0; // ms, refreshed when the whole part of total is a multiple of 5
    double minimum = 4294967295.0;
    double maximum = 0.0;
    double latest = 0.0;
    double callTime = 0.0;
    std::uint64_t calls = 0;
};

class PerformanceProfiler : public Singleton<PerformanceProfiler>
{
public:
    // Receives each formatted report line; by default the lines are dropped.
    using LogSink = std::function<void(const std::string& line)>;

    PerformanceProfiler();
    ~PerformanceProfiler() override;

    // Records the calling thread and makes the lock; samples need it.
    bool Init();
    // Forgets every section and open sample and drops the lock.
    bool Shutdown();

    void BeginSample(const char* name);
    // Ends the innermost open sample, charging it with the time since the
    // latest BeginSample of any name.
    void EndSample();

    // The statistics table, one line at a time, through Log.
    void Report();
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void SetLogSink(LogSink sink) { m_logSink = std::move(sink); }

    std::uint32_t GetOwningThread() const { return m_owningThread; }
    double GetLastElapsed() const { return m_lastElapsed; }
    const std::map<std::string, ProfilerSection>& GetSections() const { return m_sections; }
    const std::vector<std::string>& GetCallStack() const { return m_callStack; }

private:
    std::uint32_t m_owningThread;
    std::int64_t m_startTick = 0;
    std::int64_t m_endTick = 0;
    std::int64_t m_frequency = 0;
    double m_lastElapsed = 0.0;
    std::unique_ptr<std::mutex> m_lock;
    std::vector<std::string> m_callStack;
    std::map<std::string, ProfilerSection> m_sections;
    LogSink m_logSink;
};

} // namespace KV
