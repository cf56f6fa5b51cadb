// The editor's bars and windows as the real game draws them, read back from
// the window.
#include "EditorGame.h"

#include "kv/core/PerformanceProfiler.h"
#include "kv/render/ResourceManager.h"

#include <array>

using editortest::EditorGameTest;

namespace {

using Rgba = std::array<int, 4>;

// Whether any pixel of the box has a colour that passes the test.
template <class Test>
bool AnyPixel(const editortest::Picture& picture, const editortest::Box& box, Test test)
{
    for (int y = static_cast<int>(box.min.y); y <= static_cast<int>(box.max.y); ++y)
        for (int x = static_cast<int>(box.min.x); x <= static_cast<int>(box.max.x); ++x)
            if (x >= 0 && y >= 0 && x < picture.width && y < picture.height && test(picture.At(x, y)))
                return true;
    return false;
}

bool Bluish(const Rgba& c)
{
    return c[2] > c[0] + 40 && c[2] > 60;
}

TEST_F(EditorGameTest, EveryIconOfTheToolsLoads)
{
    for (const char* icon : {"Resources\\Engine\\Shader.png", "Resources\\Engine\\Audio.png",
                             "Resources\\Engine\\Font.png", "Resources\\Engine\\Archetype.png",
                             "Resources\\Engine\\Prefabs.png", "Resources\\Engine\\Text.png",
                             PlayPauseBarSystem::kPlayIcon, PlayPauseBarSystem::kPauseIcon})
        EXPECT_NE(KV::ResourceManager::Instance().GetTexture(icon), nullptr) << icon;
}

TEST_F(EditorGameTest, BarsAndWindowsAreDrawnWhereTheyBelong)
{
    Choose("File", "New");
    Choose("Debug", "Debug Log");
    log->RunCommand("help");
    log->AddLine("[error] something broke");
    // The two floating windows open on top of each other: the log moves aside.
    const ImGuiWindow* logWindow = Window("Debug Log");
    ASSERT_NE(logWindow, nullptr);
    Drag(ImVec2(logWindow->Pos.x + 30.0f, logWindow->Pos.y + 8.0f), ImVec2(700.0f, 250.0f));
    const ImGuiWindow* moved = Window("Debug Log");
    Drag(ImVec2(moved->Pos.x + moved->Size.x - 3.0f, moved->Pos.y + moved->Size.y - 3.0f),
         ImVec2(1250.0f, 480.0f));
    Choose("Debug", "Profiler");
    KV::PerformanceProfiler::Instance()->BeginSample("Drawn Section");
    clock->Advance(1'000'000);
    KV::PerformanceProfiler::Instance()->EndSample();
    Frames(2);

    const editortest::Picture picture = Shot();
    picture.Save("editor_windows.png");
    const float width = ImGui::GetIO().DisplaySize.x;
    const float height = ImGui::GetIO().DisplaySize.y;

    // The menu bar along the top, its menus written on it.
    const float bar = menuBar->GetHeight();
    ASSERT_GT(bar, 10.0f);
    const Rgba barColour = picture.At(static_cast<int>(width) - 20, static_cast<int>(bar / 2));
    EXPECT_GT(barColour[0], 20);
    EXPECT_LT(barColour[0], 80);
    const std::optional<editortest::Box> file = Find("File", 0, "##MainMenuBar");
    ASSERT_TRUE(file.has_value());
    EXPECT_LT(file->max.y, bar);
    EXPECT_TRUE(AnyPixel(picture, *file, [](const Rgba& c) { return c[0] > 180 && c[1] > 180; }));

    // The play bar right below it, 6.5 % of the height, the Play icon at 37.5 %
    // of the width drawn green.
    const ImGuiWindow* play = Window("Play Pause");
    ASSERT_NE(play, nullptr);
    EXPECT_NEAR(play->Pos.y, bar, 0.5f);
    EXPECT_NEAR(play->Size.y, height * 0.065f, 1.0f); // ImGui keeps whole pixels
    const editortest::Box playButton{ImVec2(width * 0.375f, play->Pos.y), ImVec2(width * 0.375f + 24.0f, play->Pos.y + play->Size.y)};
    EXPECT_TRUE(AnyPixel(picture, playButton, [](const Rgba& c) { return c[1] > 150 && c[1] > c[0] + 60; }));

    // The browser along the bottom: folder buttons in its grid.
    const ImGuiWindow* resources = Window("Resources");
    ASSERT_NE(resources, nullptr);
    EXPECT_NEAR(resources->Pos.y, height * 0.7f, 0.5f);
    EXPECT_NEAR(resources->Size.x, width * 0.8f, 0.5f);
    const std::optional<editortest::Box> prefabs = Find("Prefabs", 0);
    ASSERT_TRUE(prefabs.has_value());
    const float cell = width * 0.6f / 12.0f;
    EXPECT_TRUE(Bluish(picture.At(static_cast<int>(prefabs->min.x + cell / 2), static_cast<int>(prefabs->min.y - cell / 2))));

    // The log: the echo orange, the error red.
    const std::optional<editortest::Box> echo = Find("# help");
    const std::optional<editortest::Box> error = Find("[error] something broke");
    ASSERT_TRUE(echo.has_value());
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(AnyPixel(picture, *echo, [](const Rgba& c) { return c[0] > 200 && c[1] > 150 && c[1] < 220 && c[2] < 170; }));
    EXPECT_TRUE(AnyPixel(picture, *error, [](const Rgba& c) { return c[0] > 200 && c[1] < 130 && c[2] < 130; }));

    // The profiler: its row and its plot's frame.
    const std::optional<editortest::Box> row = Find("| 1 | Drawn Section", 0, "Profiler");
    ASSERT_TRUE(row.has_value());
    const std::optional<editortest::Box> overlay = Find("Total Time: 0.001000", 0, "Profiler");
    ASSERT_TRUE(overlay.has_value());
    EXPECT_TRUE(Bluish(picture.At(static_cast<int>(overlay->min.x) - 6, static_cast<int>(overlay->Centre().y))));
}

} // namespace
