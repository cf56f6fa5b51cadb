/*
 * Tests of ImGuiSystem, the host that runs one ImGui frame per RenderFrame call over its
 * registered window and menu-bar callbacks. One window and GL context are shared by the whole
 * suite, while each test gets a fresh host whose context is made current, with imgui.ini use
 * turned off and EditorPlayState set to 2 before construction. The tests check the GL state a
 * frame leaves behind, where pinned windows are placed and sized against the display and the menu
 * bar height, which callbacks run in each play state, that a closed window is skipped, that
 * removal matches on object and method, how an unreadable imgui.ini is handled, how the extra
 * mouse buttons map onto the left button, and that the window hook is harmless once the host is
 * gone.
 */
#include "kv/editor/ImGuiSystem.h"

#include "kv/app/GLContext.h"
#include "kv/app/Window.h"

#include "platform/EventKit.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"

#include <GL/glew.h>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

class ImGuiHost : public ::testing::Test
{
protected:
    // The window and context outlive every per-test host; a failed Create stops the suite setup.
    static void SetUpTestSuite()
    {
        window = std::make_unique<KV::Window>();
        context = std::make_unique<KV::GLContext>();
        // The context is bound to the window's handle before it is created.
        context->SetHandle(window->GetHandle());
        ASSERT_TRUE(context->Create());
        window->Resize(1280, 720);
    }
    static void TearDownTestSuite()
    {
        // The context is released before the window it was created on.
        context.reset();
        window.reset();
    }

    void SetUp() override
    {
        // Set before each host exists; state 2 draws windows, and a later test switches to 0 and
        // 1.
        KV::EditorPlayState = 2;
        host = std::make_unique<KV::ImGuiSystem>(*window);
        ImGui::SetCurrentContext(host->GetContext());
        // With no ini filename ImGui neither reads nor writes imgui.ini, so window places cannot
        // carry over between tests.
        ImGui::GetIO().IniFilename = nullptr;
    }
    void TearDown() override { host.reset(); }

    // Runs one frame and keeps the context current so the test can look at
    // ImGui's windows afterwards.
    ImVec2 Frame()
    {
        // The display size is returned for computing expected positions and sizes.
        host->RenderFrame();
        return ImGui::GetIO().DisplaySize;
    }

    // Null when no window of that name has been begun in the current context.
    static ImGuiWindow* Find(const char* name) { return ImGui::FindWindowByName(name); }

    static std::unique_ptr<KV::Window> window;
    static std::unique_ptr<KV::GLContext> context;
    std::unique_ptr<KV::ImGuiSystem> host;
};

std::unique_ptr<KV::Window> ImGuiHost::window;
std::unique_ptr<KV::GLContext> ImGuiHost::context;

struct Tool
{
    int windowCalls = 0;
    int barCalls = 0;
    void DrawWindow() { ++windowCalls; }
    void DrawBar() { ++barCalls; }
};

// The pinning flags; the test below shows a window without them is not placed by the host.
constexpr int kPinned = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize;

TEST_F(ImGuiHost, EmptyFrameLeavesDepthWritesOffAndScissorOn)
{
    // Set the opposite states first, so the checks show the frame itself turned depth writes off
    // and the scissor test on.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    Frame();
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_FALSE);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ImGuiHost, PlacesPinnedWindowsBelowTheMenuBar)
{
    Tool tool;
    // A 19-pixel menu bar, which pinned windows are pushed below.
    host->SetMenuBarHeight(ImVec2(0.0f, 19.0f), true);
    // Side's position and size are given as fractions of the display; for a 1280 by 720 display it
    // lands at (1024, 57.6) with size 256 by 662.4, as the table expects.
    host->AddWindow(KV::ImGuiCallback(&tool, &Tool::DrawWindow),
                    {"Side", nullptr, kPinned, {{0.8f, 0.08f}, 1, {}, true}, {{0.2f, 0.92f}, 1, true}});
    // Left starts at fraction 0 but is expected at y 19 with height display minus 19, so it sits
    // under the bar and still ends at the bottom edge.
    host->AddWindow(KV::ImGuiCallback(&tool, &Tool::DrawWindow),
                    {"Left", nullptr, kPinned, {{0.0f, 0.0f}, 1, {}, true}, {{0.2f, 1.0f}, 1, true}});
    host->AddWindow(KV::ImGuiCallback(&tool, &Tool::DrawWindow),
                    {"AbsTop", nullptr, kPinned, {{10.0f, 0.0f}, 0, {}, false}, {{300.0f, 200.0f}, 0, false}});
    // An absolute y of 50 is expected at 69, the bar height added.
    host->AddWindow(KV::ImGuiCallback(&tool, &Tool::DrawWindow),
                    {"AbsLow", nullptr, kPinned, {{10.0f, 50.0f}, 0, {}, false}, {{300.0f, 200.0f}, 0, false}});
    // No pinning flags and an empty size spec.
    host->AddWindow(KV::ImGuiCallback(&tool, &Tool::DrawWindow), {"Free", nullptr, 0, {{500.0f, 0.0f}, 0, {}, false}, {}});

    const ImVec2 display = Frame();
    // A zero display would make every expected value zero and the checks meaningless.
    ASSERT_GT(display.x, 0.0f);
    // Each of the five windows' callbacks ran once in the frame.
    EXPECT_EQ(tool.windowCalls, 5);

    struct Expected
    {
        const char* name;
        ImVec2 pos;
        ImVec2 size;
    };
    const Expected table[] = {
        {"Side", {0.8f * display.x, 0.08f * display.y}, {0.2f * display.x, 0.92f * display.y}},
        {"Left", {0.0f, 19.0f}, {0.2f * display.x, display.y - 19.0f}},
        {"AbsTop", {10.0f, 19.0f}, {300.0f, 200.0f}},
        {"AbsLow", {10.0f, 69.0f}, {300.0f, 200.0f}},
    };
    for (const Expected& e : table)
    {
        SCOPED_TRACE(e.name);
        ImGuiWindow* w = Find(e.name);
        ASSERT_NE(w, nullptr);
        // One pixel of tolerance covers rounding in the fractional positions.
        EXPECT_NEAR(w->Pos.x, e.pos.x, 1.0f);
        EXPECT_NEAR(w->Pos.y, e.pos.y, 1.0f);
        EXPECT_NEAR(w->Size.x, e.size.x, 1.0f);
        EXPECT_NEAR(w->Size.y, e.size.y, 1.0f);
    }
    // A window without the pinning flags is left where ImGui puts it.
    ImGuiWindow* free = Find("Free");
    ASSERT_NE(free, nullptr);
    // Not at x 500, so the position spec is ignored without the pinning flags.
    EXPECT_NE(free->Pos.x, 500.0f);
}

TEST_F(ImGuiHost, MenuBarOffsetIsZeroUntilTheBarSetsIt)
{
    Tool tool;
    host->AddWindow(KV::ImGuiCallback(&tool, &Tool::DrawWindow),
                    {"AbsTop", nullptr, kPinned, {{10.0f, 0.0f}, 0, {}, false}, {{300.0f, 200.0f}, 0, false}});
    Frame();
    ImGuiWindow* w = Find("AbsTop");
    ASSERT_NE(w, nullptr);
    // The absolute y of 0 stays 0 because the bar offset is zero until SetMenuBarHeight runs.
    EXPECT_FLOAT_EQ(w->Pos.y, 0.0f);
}

TEST_F(ImGuiHost, PlayingDrawsMenuBarsButNoWindows)
{
    Tool tool;
    host->AddWindow(KV::ImGuiCallback(&tool, &Tool::DrawWindow), {"Inspector", nullptr, 0, {}, {}});
    host->AddMenuBar(KV::ImGuiCallback(&tool, &Tool::DrawBar));
    KV::EditorPlayState = 0;
    // In state 0 the bar's callback runs but no window's does.
    Frame();
    EXPECT_EQ(tool.windowCalls, 0);
    EXPECT_EQ(tool.barCalls, 1);
    KV::EditorPlayState = 1;
    // The counters are cumulative: state 1 adds a window call and a second bar call.
    Frame();
    EXPECT_EQ(tool.windowCalls, 1);
    EXPECT_EQ(tool.barCalls, 2);
}

TEST_F(ImGuiHost, ClosedWindowIsNeitherBegunNorCalled)
{
    Tool tool;
    bool open = false;
    // The open flag is read each frame: false keeps the window from being begun and its callback
    // from running, true brings both back.
    host->AddWindow(KV::ImGuiCallback(&tool, &Tool::DrawWindow), {"Closable", &open, 0, {}, {}});
    Frame();
    EXPECT_EQ(tool.windowCalls, 0);
    EXPECT_EQ(Find("Closable"), nullptr);
    open = true;
    Frame();
    EXPECT_EQ(tool.windowCalls, 1);
    EXPECT_NE(Find("Closable"), nullptr);
}

TEST_F(ImGuiHost, RemoveTakesOutTheCallersOwnEntryOnly)
{
    Tool a;
    Tool b;
    host->AddWindow(KV::ImGuiCallback(&a, &Tool::DrawWindow), {"A", nullptr, 0, {}, {}});
    host->AddWindow(KV::ImGuiCallback(&b, &Tool::DrawWindow), {"B", nullptr, 0, {}, {}});
    host->AddMenuBar(KV::ImGuiCallback(&b, &Tool::DrawBar));

    // A tool with only a menu bar loses that bar even while windows exist.
    host->RemoveWindow(KV::ImGuiCallback(&b, &Tool::DrawBar));
    EXPECT_EQ(host->MenuBarCount(), 0u);
    EXPECT_EQ(host->WindowCount(), 2u);

    // Same method on another object is another callback.
    host->RemoveWindow(KV::ImGuiCallback(&b, &Tool::DrawWindow));
    EXPECT_EQ(host->WindowCount(), 1u);
    Frame();
    EXPECT_EQ(a.windowCalls, 1);
    EXPECT_EQ(b.windowCalls, 0);

    // Removing something never registered does nothing.
    host->RemoveWindow(KV::ImGuiCallback(&b, &Tool::DrawWindow));
    EXPECT_EQ(host->WindowCount(), 1u);
}

// An imgui.ini that is there but cannot be read (an I/O error on every read)
// is named in one line and left as it is: nothing is written over it.
TEST_F(ImGuiHost, AnUnreadableSettingsFileIsReportedAndLeftAlone)
{
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    // A per-process folder, cleared first in case an earlier run left it behind.
    const fs::path folder = fs::temp_directory_path() / ("kv_imgui_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The link exists, so the host finds a settings file, but reads through it fail.
    fs::create_symlink("/proc/self/mem", folder / "imgui.ini");
    // The working directory changes before the host is rebuilt, so the new host's imgui.ini is
    // this link; stdout capture starts before construction to catch its message.
    fs::current_path(folder);
    host.reset();
    testing::internal::CaptureStdout();
    host = std::make_unique<KV::ImGuiSystem>(*window);
    ImGui::SetCurrentContext(host->GetContext());
    // A window whose place ImGui would save.
    Tool tool;
    host->AddWindow(KV::ImGuiCallback(&tool, &Tool::DrawWindow), {"Free", nullptr, 0, {{500.0f, 0.0f}, 0, {}, false}, {}});
    Frame();
    ASSERT_EQ(tool.windowCalls, 1);
    // Destroying the host is when ImGui would save window places, so it happens before the
    // captured output is read.
    host.reset();
    const std::string said = testing::internal::GetCapturedStdout();
    fs::current_path(before);
    EXPECT_EQ(said, "ImGui: imgui.ini cannot be read, window places are neither read nor kept\n");
    // The link still points where it did and the folder holds only that entry, so no file was
    // written over or beside it.
    EXPECT_TRUE(fs::is_symlink(folder / "imgui.ini"));
    std::error_code error;
    EXPECT_EQ(fs::read_symlink(folder / "imgui.ini", error), "/proc/self/mem");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    fs::remove_all(folder);
}

// The extra mouse buttons press and release ImGui's left button: events
// pushed for the window reach the host through the window's messages, as the
// main loop dispatches them.
TEST_F(ImGuiHost, ExtraMouseButtonsPressAndReleaseTheLeftButton)
{
    // The native window id addresses the pushed events to this test window.
    const Uint32 id = platform::GetNativeWindowId(window->GetHandle());
    // Pushes one SDL event and pumps the platform messages as the main loop dispatches them,
    // dropping WM_MOUSELEAVE and WM_ACTIVATE instead of dispatching them.
    const auto deliver = [id](const SDL_Event& event) {
        ASSERT_TRUE(eventkit::Push(event, id));
        platform::Message message;
        while (platform::PeekMessage(message))
            if (message.message != platform::WM_MOUSELEAVE && message.message != platform::WM_ACTIVATE)
                platform::DispatchMessage(message);
    };
    // The display may be shared: the real pointer's moves and crossings, and
    // other windows taking the focus, are kept out of the script.
    const eventkit::ScriptedFocusOnly scriptedOnly;
    // Pending events are drained before the scripted ones begin.
    eventkit::DrainUntilQuiet();

    // A button at a known place, drawn by a bar the host calls every frame.
    struct Target
    {
        int clicks = 0;
        void Draw()
        {
            ImGui::SetNextWindowPos(ImVec2(100.0f, 100.0f));
            ImGui::SetNextWindowSize(ImVec2(200.0f, 100.0f));
            ImGui::Begin("Target", nullptr, ImGuiWindowFlags_NoDecoration);
            // A fixed window at (100, 100) without decoration; with ImGui's default padding the
            // 150 by 50 button covers the point (150, 130) used below.
            if (ImGui::Button("Press", ImVec2(150.0f, 50.0f)))
                ++clicks;
            ImGui::End();
        }
    } target;
    host->AddMenuBar(KV::ImGuiCallback(&target, &Target::Draw));
    deliver(eventkit::Motion(150, 130));
    // Two frames with the pointer over the button before any press.
    Frame();
    Frame();

    const ImGuiIO& io = ImGui::GetIO();
    for (const Uint8 button : {Uint8{SDL_BUTTON_X1}, Uint8{SDL_BUTTON_X2}})
    {
        SCOPED_TRACE(button == SDL_BUTTON_X1 ? "X1" : "X2");
        const int clicks = target.clicks;
        // While X1 or X2 is held, only ImGui's left button reads as down, over two frames.
        deliver(eventkit::Button(true, button, 150, 130));
        for (int frame = 0; frame < 2; ++frame)
        {
            Frame();
            EXPECT_TRUE(io.MouseDown[0]) << "frame " << frame;
            EXPECT_FALSE(io.MouseDown[1]);
            EXPECT_FALSE(io.MouseDown[2]);
        }
        deliver(eventkit::Button(false, button, 150, 130));
        Frame();
        EXPECT_FALSE(io.MouseDown[0]);
        // Each release completes exactly one click on the button.
        EXPECT_EQ(target.clicks, clicks + 1);
    }
    // The bar is removed because target is a local that ends with the test.
    host->RemoveWindow(KV::ImGuiCallback(&target, &Target::Draw));
}

TEST_F(ImGuiHost, HookIgnoresMessagesWithoutContext)
{
    // Once the host is gone no ImGui context is current.
    host.reset();
    ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
    // The hook stays on the window after the host is gone.
    KV::ImGuiSystem::WindowMessageHook(window->GetHandle(), 0x0100, 'A', 0);
    // Reaching this line means the hook call returned.
    SUCCEED();
}

} // namespace
