// The profiler window shows each section the profiler measured, with its
// numbers, and its close button clears the open flag the menu shows.
#include "EditorGame.h"

#include "kv/core/PerformanceProfiler.h"

using editortest::EditorGameTest;

namespace {

TEST_F(EditorGameTest, ProfilerWindowShowsAMeasuredSectionWithItsNumbers)
{
    Choose("File", "New");
    KV::PerformanceProfiler* measured = KV::PerformanceProfiler::Instance();
    for (int call = 0; call < 3; ++call) {
        measured->BeginSample("Editor Probe");
        clock->Advance(2'000'000); // 2 ms each
        measured->EndSample();
    }
    Choose("Debug", "Profiler");
    ASSERT_TRUE(profiler->IsOpen());
    Frame();
    EXPECT_TRUE(Find("CALLSTACK of Thread", 0, "Profiler").has_value());
    EXPECT_TRUE(Find("| Total time/s | Avg Time/ms", 0, "Profiler").has_value());
    // total in seconds, then (after the average) last, minimum, maximum, calls.
    EXPECT_TRUE(Find("| 0.0060 |", 0, "Profiler").has_value());
    EXPECT_TRUE(Find("| 2.0000 | 2.0000 | 2.0000 | 3 | Editor Probe", 0, "Profiler").has_value());
    EXPECT_TRUE(Find("Total Time: 0.006000", 0, "Profiler").has_value());

    // The close button clears the flag.
    ImGuiWindow* window = Window("Profiler");
    ASSERT_NE(window, nullptr);
    const ImRect close = ImRect(window->Pos.x + window->Size.x - ImGui::GetFrameHeight(), window->Pos.y,
                                window->Pos.x + window->Size.x, window->Pos.y + ImGui::GetFrameHeight());
    Click(close.GetCenter());
    EXPECT_FALSE(profiler->IsOpen());
}

} // namespace
