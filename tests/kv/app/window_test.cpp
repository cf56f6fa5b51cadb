/*
 * Exercises KV::Window through the platform layer: creation and properties, the title, centred
 * resizing, Alt+Enter switching between framed and borderless full screen, message hooks,
 * WM_DESTROY handling, and failure when no display opens. The helpers read the outer rectangle,
 * compute the centred rectangle a test expects, send an Alt+Enter keystroke and empty the message
 * queue. Each GameWindow test gets a fresh window, and its TearDown drains the queue so that
 * posted messages such as WM_QUIT do not reach later tests. The hook tests share file-level
 * globals, which each test resets before use.
 */
#include "kv/app/Window.h"

#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The outer rectangle includes the frame, and it is the rectangle that Resize centres.
platform::Rect OuterRect(const KV::Window& window)
{
    platform::Rect rect;
    platform::GetWindowRect(window.GetHandle(), rect);
    return rect;
}

// Halves are truncated by integer division. For example, width 1279 on a 1920-wide screen gives
// left = 960 - 639 = 321 and right = 1600.
platform::Rect Centred(std::int32_t width, std::int32_t height)
{
    const std::int32_t left = platform::GetScreenWidth() / 2 - width / 2;
    const std::int32_t top = platform::GetScreenHeight() / 2 - height / 2;
    return {left, top, left + width, top + height};
}

platform::Rect Screen()
{
    return {0, 0, platform::GetScreenWidth(), platform::GetScreenHeight()};
}

void AltEnter(const KV::Window& window)
{
    // The low bits hold a repeat count of 1, plus the Alt-down flag. EnterWithoutAltDoesNotToggle
    // shows that only this message, this key and this flag together toggle.
    platform::SendMessage(window.GetHandle(), platform::WM_SYSKEYDOWN, platform::VK_RETURN,
                          1 | platform::KF_ALTDOWN_BIT);
}

// Drops whatever the window system queued, so a test sees only its own messages.
void DrainMessages()
{
    platform::Message message;
    // The loop body is empty because each PeekMessage call removes one message, so the loop runs
    // until the queue is empty.
    while (platform::PeekMessage(message)) {
    }
}

class GameWindow : public ::testing::Test {
protected:
    void TearDown() override { DrainMessages(); }
    KV::Window window;
};

} // namespace

TEST_F(GameWindow, IsShownWithItsFirstTitleAndPublishedThroughProperties)
{
    ASSERT_TRUE(platform::IsWindow(window.GetHandle()));
    EXPECT_TRUE(platform::IsWindowVisible(window.GetHandle()));
    EXPECT_FALSE(window.IsFullscreen());
    char title[KV::Window::TitleBufferSize];
    window.GetTitle(title);
    EXPECT_STREQ(title, "Orvane");
    // The "window" property points back to the KV::Window object itself.
    EXPECT_EQ(platform::GetProp(window.GetHandle(), "window"), &window);
    EXPECT_NE(platform::GetProp(window.GetHandle(), "wndprocs"), nullptr);
}

TEST_F(GameWindow, TitleIsCutToNinetyNineCharacters)
{
    const std::string longTitle(150, 'T');
    window.SetTitle(longTitle.c_str());
    // The buffer is 8 bytes larger and filled with '#'. The 99 characters and the terminator fill
    // indices 0 to 99, so index 100 must keep its '#'.
    char title[KV::Window::TitleBufferSize + 8];
    std::fill(std::begin(title), std::end(title), '#');
    window.GetTitle(title);
    EXPECT_EQ(std::string(title), std::string(99, 'T'));
    EXPECT_EQ(title[100], '#'); // nothing written past the buffer
    window.SetTitle("Tessaril");
    window.GetTitle(title);
    EXPECT_STREQ(title, "Tessaril");
}

TEST_F(GameWindow, ResizeCentresTheOuterRectangleByTruncatedHalves)
{
    // Odd sizes within the screen (a larger window is made to fit it).
    window.Resize(1279, 601);
    EXPECT_EQ(OuterRect(window), Centred(1279, 601));
    window.Resize(640, 480);
    EXPECT_EQ(OuterRect(window), Centred(640, 480));
    std::int32_t width = 0, height = 0;
    // The overload taking an out parameter both writes the width and returns it. Both results must
    // match the overload without arguments.
    EXPECT_EQ(window.GetClientWidth(width), window.GetClientWidth());
    EXPECT_EQ(window.GetClientHeight(height), window.GetClientHeight());
    EXPECT_EQ(width, window.GetClientWidth());
    EXPECT_GT(height, 0);
}

TEST_F(GameWindow, AltEnterTogglesBorderlessFullScreenAndBack)
{
    window.Resize(800, 600);
    // The windowed rectangle is saved so the second toggle can be checked to restore it exactly.
    const platform::Rect windowed = OuterRect(window);

    AltEnter(window);
    EXPECT_TRUE(window.IsFullscreen());
    EXPECT_EQ(OuterRect(window), Screen());
    EXPECT_EQ(platform::GetWindowStyle(window.GetHandle()), platform::WindowStyle::Borderless);

    AltEnter(window);
    EXPECT_FALSE(window.IsFullscreen());
    EXPECT_EQ(OuterRect(window), windowed);
    EXPECT_EQ(platform::GetWindowStyle(window.GetHandle()), platform::WindowStyle::Framed);
}

// The largest size config.ini accepts, then full screen and back with
// Alt+Enter: the window comes back on the screen, as large as it can be.
TEST_F(GameWindow, AWindowedSizeBeyondTheScreenComesBackOnIt)
{
    // Stdout is captured so the test can check for the line printed when the size does not fit the
    // screen.
    testing::internal::CaptureStdout();
    window.Resize(16384, 16384);
    AltEnter(window);
    AltEnter(window);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(window.IsFullscreen());
    // Within the screen (all of it on a display without panels or a dock).
    const platform::Rect outer = OuterRect(window);
    const platform::Rect screen = Screen();
    EXPECT_GE(outer.left, screen.left);
    EXPECT_GE(outer.top, screen.top);
    EXPECT_LE(outer.right, screen.right);
    EXPECT_LE(outer.bottom, screen.bottom);
    // Being larger than half the screen on each axis stands for "as large as it can be".
    EXPECT_GT(outer.Width(), screen.Width() / 2);
    EXPECT_GT(outer.Height(), screen.Height() / 2);
    EXPECT_NE(said.find("Window: 16384 x 16384 does not fit the screen"), std::string::npos) << said;
}

TEST_F(GameWindow, EnterWithoutAltDoesNotToggle)
{
    const auto handle = window.GetHandle();
    // Three near misses: WM_KEYDOWN with the Alt flag, WM_SYSKEYDOWN without it, and Alt with
    // Space instead of Return.
    platform::SendMessage(handle, platform::WM_KEYDOWN, platform::VK_RETURN, 1 | platform::KF_ALTDOWN_BIT);
    platform::SendMessage(handle, platform::WM_SYSKEYDOWN, platform::VK_RETURN, 1);
    platform::SendMessage(handle, platform::WM_SYSKEYDOWN, platform::VK_SPACE, 1 | platform::KF_ALTDOWN_BIT);
    EXPECT_FALSE(window.IsFullscreen());
}

TEST_F(GameWindow, SecondSwitchToFullScreenKeepsTheFirstRememberedRectangle)
{
    window.Resize(700, 500);
    const platform::Rect windowed = OuterRect(window);
    window.SetFullscreen(true);
    // The second call finds the flag already set and does nothing. The remembered rectangle
    // therefore stays the windowed one rather than the screen.
    window.SetFullscreen(true);
    EXPECT_EQ(OuterRect(window), Screen());
    window.ToggleFullscreen();
    EXPECT_EQ(OuterRect(window), windowed);
}

TEST_F(GameWindow, ResizeInFullScreenLeavesTheFlagAndIsWhatLeavingRestores)
{
    window.SetFullscreen(true);
    // Resizing while the flag is set restores the framed style and the centred size but keeps the
    // flag. SetFullscreen(false) then leaves this rectangle in place.
    window.Resize(1000, 700);
    EXPECT_TRUE(window.IsFullscreen());
    EXPECT_EQ(platform::GetWindowStyle(window.GetHandle()), platform::WindowStyle::Framed);
    EXPECT_EQ(OuterRect(window), Centred(1000, 700));

    window.SetFullscreen(true); // the flag is set already: nothing happens
    EXPECT_EQ(OuterRect(window), Centred(1000, 700));

    window.SetFullscreen(false);
    EXPECT_FALSE(window.IsFullscreen());
    EXPECT_EQ(OuterRect(window), Centred(1000, 700));
}

namespace {

// A message number of the program's own range.
constexpr std::uint32_t TestMessage = 0x0401;

// The hooks append entries here in the order they run, so the test can compare the sequence.
std::vector<std::string> calls;
KV::Window* hookedWindow = nullptr;

void LateHook(platform::WindowHandle, std::uint32_t message, std::uint64_t, std::int64_t)
{
    if (message == TestMessage)
        calls.push_back("late");
}

void CountingHook(platform::WindowHandle, std::uint32_t message, std::uint64_t, std::int64_t)
{
    if (message == TestMessage)
        calls.push_back("counting");
}

void AppendingHook(platform::WindowHandle, std::uint32_t message, std::uint64_t, std::int64_t)
{
    if (message != TestMessage)
        return;
    calls.push_back("appending");
    // Enough appends to move the list while it is being walked.
    if (calls.size() == 2)
        for (int i = 0; i < 64; ++i)
            hookedWindow->AddMessageHook(&LateHook);
}

std::vector<std::uint32_t> destroyed;

void DestroyHook(platform::WindowHandle, std::uint32_t message, std::uint64_t, std::int64_t)
{
    if (message == platform::WM_DESTROY)
        destroyed.push_back(message);
}

} // namespace

TEST_F(GameWindow, HooksRunInOrderOncePerRegistrationIncludingThoseAddedMeanwhile)
{
    calls.clear();
    hookedWindow = &window;
    window.AddMessageHook(&CountingHook);
    window.AddMessageHook(&AppendingHook);
    window.AddMessageHook(&CountingHook);
    platform::SendMessage(window.GetHandle(), TestMessage, 0, 0);

    // Hooks run in registration order, and the 64 added during dispatch run within that same
    // dispatch, after the third hook.
    std::vector<std::string> expected = {"counting", "appending", "counting"};
    expected.insert(expected.end(), 64, "late");
    EXPECT_EQ(calls, expected);
}

TEST_F(GameWindow, DestroyReachesTheHooksAndPostsQuit)
{
    destroyed.clear();
    // The queue is emptied first so the loop below can only find the WM_QUIT posted by the destroy
    // handling.
    DrainMessages();
    window.AddMessageHook(&DestroyHook);
    platform::SendMessage(window.GetHandle(), platform::WM_DESTROY, 0, 0);
    EXPECT_EQ(destroyed.size(), 1u);

    platform::Message message;
    bool quit = false;
    // The loop stops at the first WM_QUIT, so message still holds it for the exit-code check.
    while (!quit && platform::PeekMessage(message))
        quit = message.message == platform::WM_QUIT;
    ASSERT_TRUE(quit);
    EXPECT_EQ(message.wParam, 0u);
}

TEST(GameWindowCreation, FailsWithItsOwnErrorWhenNoDisplayIsUsable)
{
    // The "threadsafe" style runs the death test in a freshly started process, which has not yet
    // touched the display.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a fresh process, so that no earlier test has opened the display.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("DISPLAY", ":no-such-display", 1);
            try {
                // Constructing the window with an unreachable X display must throw.
                KV::Window window;
            } catch (const std::runtime_error& error) {
                // The exit codes tell the outcomes apart: 0 for a runtime_error with exactly this
                // message, 2 for any other message, and 3 when nothing was thrown.
                std::exit(std::string(error.what()) == "Creation of window failed." ? 0 : 2);
            }
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}
