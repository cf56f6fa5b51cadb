// The editor's "Profiler" window: the performance profiler's sections as a text
// table (total, average, last, minimum and maximum time, calls), each with a
// plot of a rolling history of averages. It starts closed; the main menu bar's
// "Profiler" item toggles it.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <cstdint>

namespace Engine {

class ProfilerSystem : public KV::ComponentSystem
{
public:
    ~ProfilerSystem() override;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}
    void OnDraw();

    bool IsOpen() const { return open; }
    void Toggle() { open = !open; }

    static constexpr int kHistoryLength = 90;
    // The plot's history, shared by every row and every window, and the slot
    // it writes next.
    static const float* GetAverageHistory();
    static int GetHistoryOffset();

private:
    bool open = false;
    bool registered = false;
};

} // namespace Engine
