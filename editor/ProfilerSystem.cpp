/*
 * Draws the profiler window, which OnCreate registers with the ImGui system: a text table of the
 * performance profiler's sections, with a plot line under each row. All rows plot one ring of 90
 * averages held in this file. OnDraw fills the ring once per 1/60 s of ImGui time, so the 90 slots
 * span about 1.5 s. The destructor takes back only a window that OnCreate registered.
 */
#include "editor/ProfilerSystem.h"

#include "kv/core/PerformanceProfiler.h"
#include "kv/ecs/WorldCore.h"
#include "kv/editor/ImGuiSystem.h"

#include <imgui.h>

#include <cstdio>
#include <string>

namespace Engine {
namespace {

float averageHistory[ProfilerSystem::kHistoryLength] = {};
int historyOffset = 0;
double nextSampleTime = 0.0; // ImGui time; 0 until the window is first drawn

constexpr const char* kRule =
    "_____________________________________________________________________________________________________";

} // namespace

const float* ProfilerSystem::GetAverageHistory()
{
    return averageHistory;
}

int ProfilerSystem::GetHistoryOffset()
{
    return historyOffset;
}

ProfilerSystem::~ProfilerSystem()
{
    if (registered && world)
        if (KV::ImGuiSystem* host = world->GetSystem<KV::ImGuiSystem>())
            host->RemoveWindow(KV::ImGuiCallback(this, &ProfilerSystem::OnDraw));
}

void ProfilerSystem::OnCreate(std::uint32_t /*capacity*/)
{
    KV::ImGuiSystem* host = world->GetSystem<KV::ImGuiSystem>();
    // Without an ImGui system the window is never registered, and a second OnCreate adds nothing.
    if (!host || registered)
        return;
    KV::WindowDesc desc;
    desc.name = "Profiler";
    desc.open = &open;
    desc.flags = ImGuiWindowFlags_NoCollapse;
    desc.position = {{100.0f, 0.0f}, ImGuiCond_Once, {0.0f, 0.0f}, false};
    desc.size = {{800.0f, 300.0f}, ImGuiCond_Once, false};
    host->AddWindow(KV::ImGuiCallback(this, &ProfilerSystem::OnDraw), desc);
    registered = true;
}

void ProfilerSystem::OnDraw()
{
    // Starting the clock at the first draw keeps the loop below from replaying every 1/60 s step
    // since time zero, which at 120 s would be 7200 passes.
    if (nextSampleTime == 0.0)
        nextSampleTime = ImGui::GetTime();

    const KV::PerformanceProfiler& profiler = *KV::PerformanceProfiler::Instance();
    ImGui::Text("CALLSTACK of Thread %d\n", static_cast<int>(profiler.GetOwningThread()));
    ImGui::Text("%s\n", kRule);
    ImGui::Text("| Total time/s | Avg Time/ms  | Call Time/ms |  Min time/ms |  Max time/ms | Calls  | Section\n");
    ImGui::Text("%s\n", kRule);

    for (const auto& [name, section] : profiler.GetSections()) {
        // The total is divided by 1000 for the seconds column, and the other times print as they
        // are.
        ImGui::Text("| %12.4f | %12.4f | %12.4f | %12.4f | %12.4f | %6d | %s\n", section.total / 1000.0,
                    section.average, section.latest, section.minimum, section.maximum,
                    static_cast<int>(section.calls), name.c_str());
        // The clock is shared by all rows, so the first row drawn once a step falls due writes
        // that step's sample and later rows in the same frame write none.
        while (ImGui::GetTime() > nextSampleTime) {
            averageHistory[historyOffset] = static_cast<float>(section.average);
            // At 89 the offset wraps to 0, and PlotLines starts from it as the oldest slot.
            historyOffset = (historyOffset + 1) % kHistoryLength;
            nextSampleTime += static_cast<double>(1.0f / 60.0f);
        }
        char overlay[64];
        std::snprintf(overlay, sizeof(overlay), "Total Time: %f", section.total / 1000.0);
        ImGui::PlotLines(name.c_str(), averageHistory, kHistoryLength, historyOffset, overlay, -50.0f, 50.0f,
                         ImVec2(0.0f, 80.0f), sizeof(float));
    }
    ImGui::Text("%s\n\n", kRule);
}

} // namespace Engine
