/*
 * Tests the platform window layer: making and destroying windows, their outer and client
 * rectangles, fitting oversized windows to the screen, full screen, named properties, handling of
 * dead handles, GL contexts, the ImGui back end and the cursor. The fixture registers a class
 * whose procedure ignores everything and makes one hidden framed window with a 400×300 client area
 * per test, which each test then uses through the layer's free functions. Input reaches the window
 * by pushing SDL events tagged with its native id through eventkit. Pumping turns them into
 * Messages, which the ImGui tests hand to ImGuiProcessMessage before calling ImGuiNewFrame.
 */
#include "EventKit.h"

#include "platform/GL.h"
#include "platform/ImGuiBackend.h"
#include "platform/MessageIds.h"
#include "platform/Window.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <string>

using namespace platform;

namespace {

// Answers every message with 0. The class needs some procedure, since a null one is refused when
// the class is registered.
std::int64_t IgnoreMessages(WindowHandle, std::uint32_t, std::uint64_t, std::int64_t)
{
    return 0;
}

// Each test starts from a fresh window of class "window-test", titled "Window test", hidden and
// framed, with a 400×300 client area.
class PlatformWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration runs before every test and must succeed each time, so registering the same
        // name again is accepted.
        ASSERT_TRUE(RegisterWindowClass("window-test", &IgnoreMessages));
        window = CreateWindow("window-test", "Window test", WindowStyle::Framed, 400, 300);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        // DeadHandlesAreRefusedQuietly has already destroyed the window by the time this runs, so
        // destroying a dead handle must be harmless. Pumping afterwards takes the events the
        // destruction queued, so they don't reach the next test.
        DestroyWindow(window);
        eventkit::PumpAll();
    }

    WindowHandle window = nullptr;
};

} // namespace

TEST_F(PlatformWindow, IsMadeHiddenWithTheClientSizeAskedFor)
{
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(GetWindowTitle(window), "Window test");
    Rect client;
    ASSERT_TRUE(GetClientRect(window, client));
    // Rect holds left, top, right and bottom, so a 400×300 client area reads {0, 0, 400, 300}.
    EXPECT_EQ(client, (Rect{0, 0, 400, 300}));
    ShowWindow(window, true);
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(PlatformWindow, UnknownClassMakesNoWindow)
{
    EXPECT_EQ(CreateWindow("no-such-class", "x", WindowStyle::Framed, 10, 10), nullptr);
    EXPECT_FALSE(RegisterWindowClass("", &IgnoreMessages));
    EXPECT_FALSE(RegisterWindowClass("no-procedure", nullptr));
}

TEST_F(PlatformWindow, OuterRectangleRoundTripsThroughSetWindowPos)
{
    ShowWindow(window, true);
    SetWindowPos(window, 100, 50, 640, 480);
    Rect outer;
    ASSERT_TRUE(GetWindowRect(window, outer));
    // Position 100,50 with size 640×480 gives right 100+640=740 and bottom 50+480=530.
    EXPECT_EQ(outer, (Rect{100, 50, 740, 530}));

    // The client area is what the frame leaves of it.
    Rect client;
    ASSERT_TRUE(GetClientRect(window, client));
    // Adding the framed style's borders back to the client rectangle gives exactly the 640×480
    // asked for.
    const Rect framed = AdjustWindowRect(window, client, WindowStyle::Framed);
    EXPECT_EQ(framed.Width(), 640);
    EXPECT_EQ(framed.Height(), 480);

    SetWindowStyle(window, WindowStyle::Borderless);
    EXPECT_EQ(GetWindowStyle(window), WindowStyle::Borderless);
    // Without a frame, the outer and client rectangles both equal the whole screen.
    SetWindowPos(window, 0, 0, GetScreenWidth(), GetScreenHeight());
    ASSERT_TRUE(GetWindowRect(window, outer));
    EXPECT_EQ(outer, (Rect{0, 0, GetScreenWidth(), GetScreenHeight()}));
    ASSERT_TRUE(GetClientRect(window, client));
    EXPECT_EQ(client, (Rect{0, 0, GetScreenWidth(), GetScreenHeight()}));
}

// A windowed size far beyond the screen (config.ini allows 16384) is cut to
// the screen's usable area and placed inside it, so leaving full screen
// never leaves a window nobody can see or move.
TEST_F(PlatformWindow, AFramedWindowLargerThanTheScreenIsMadeToFitIt)
{
    ShowWindow(window, true);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    // The first case centres a 16384-pixel square on the usable area. The second is one pixel too
    // wide. The third lies far to the left and is three times too tall, but its half-screen width
    // fits.
    const struct Case {
        std::int32_t x, y, width, height;
    } cases[] = {{usable.w / 2 - 8192, usable.h / 2 - 8192, 16384, 16384},
                 {usable.x + 10, usable.y + 10, usable.w + 1, usable.h / 2},
                 {-5000, 4000, usable.w / 2, usable.h * 3}};
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        SetWindowPos(window, c.x, c.y, c.width, c.height);
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find("does not fit the screen"), std::string::npos) << said;
        // Each oversized call prints exactly one line.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        Rect outer;
        ASSERT_TRUE(GetWindowRect(window, outer));
        // Only a dimension that is too large is cut. In the third case the width usable.w / 2
        // stays as it is.
        EXPECT_EQ(outer.Width(), std::min(c.width, usable.w)) << c.width;
        EXPECT_EQ(outer.Height(), std::min(c.height, usable.h)) << c.height;
        EXPECT_GE(outer.left, usable.x);
        EXPECT_GE(outer.top, usable.y);
        EXPECT_LE(outer.right, usable.x + usable.w);
        EXPECT_LE(outer.bottom, usable.y + usable.h);
    }
    // A window that fits keeps its place, even partly off the screen, quietly.
    testing::internal::CaptureStdout();
    SetWindowPos(window, -100, -50, 640, 480);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    Rect outer;
    ASSERT_TRUE(GetWindowRect(window, outer));
    // A fit window is left where it was placed: -100+640=540 and -50+480=430.
    EXPECT_EQ(outer, (Rect{-100, -50, 540, 430}));
}

// On a display without a window manager (as here) nobody would act on a
// request for full screen: the window is put over the screen without a frame,
// and leaving gives back its style and its rectangle.
TEST_F(PlatformWindow, FullScreenCoversTheScreenAndLeavingGivesTheWindowBack)
{
    ShowWindow(window, true);
    SetWindowPos(window, 100, 50, 640, 480);
    Rect windowed;
    ASSERT_TRUE(GetWindowRect(window, windowed));
    const Rect screen{0, 0, GetScreenWidth(), GetScreenHeight()};
    // Three round trips check that the saved windowed rectangle survives repeated toggling.
    for (int trip = 1; trip <= 3; ++trip) {
        SetFullscreen(window, true);
        // If this second call saved the full-screen rectangle as the windowed one, the check after
        // leaving would fail.
        SetFullscreen(window, true); // nothing more the second time
        EXPECT_TRUE(IsFullscreen(window));
        EXPECT_EQ(GetWindowStyle(window), WindowStyle::Borderless);
        Rect outer, client;
        ASSERT_TRUE(GetWindowRect(window, outer));
        ASSERT_TRUE(GetClientRect(window, client));
        EXPECT_EQ(outer, screen) << "trip " << trip;
        EXPECT_EQ(client, screen) << "trip " << trip;
        // A move asked for meanwhile leaves it covering the screen.
        SetWindowPos(window, 10, 10, 200, 100);
        ASSERT_TRUE(GetWindowRect(window, outer));
        EXPECT_EQ(outer, screen);

        SetFullscreen(window, false);
        EXPECT_FALSE(IsFullscreen(window));
        EXPECT_EQ(GetWindowStyle(window), WindowStyle::Framed);
        ASSERT_TRUE(GetWindowRect(window, outer));
        EXPECT_EQ(outer, windowed) << "trip " << trip;
    }
    // A null handle reads as not full screen, and asking it to go full screen must simply return.
    EXPECT_FALSE(IsFullscreen(nullptr));
    SetFullscreen(nullptr, true);
}

TEST_F(PlatformWindow, ScreenSizeIsThePrimaryDisplays)
{
    SDL_DisplayMode mode{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    // The screen size is the desktop mode of display 0, not its usable bounds.
    EXPECT_EQ(GetScreenWidth(), mode.w);
    EXPECT_EQ(GetScreenHeight(), mode.h);
    EXPECT_GT(GetScreenWidth(), 0);
}

TEST_F(PlatformWindow, PropertiesAreFoundByNameAndReplaced)
{
    int first = 1, second = 2;
    EXPECT_EQ(GetProp(window, "Scene Manager"), nullptr);
    SetProp(window, "Scene Manager", &first);
    SetProp(window, "Audio System", &second);
    EXPECT_EQ(GetProp(window, "Scene Manager"), &first);
    EXPECT_EQ(GetProp(window, "Audio System"), &second);
    // A lookup only finds a property when the name matches exactly, letter case included.
    EXPECT_EQ(GetProp(window, "scene manager"), nullptr); // names are exact
    // Setting an existing name replaces its value instead of adding a second entry.
    SetProp(window, "Scene Manager", &second);
    EXPECT_EQ(GetProp(window, "Scene Manager"), &second);
}

TEST_F(PlatformWindow, DeadHandlesAreRefusedQuietly)
{
    int value = 0;
    SetProp(window, "window", &value);
    DestroyWindow(window);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetProp(window, "window"), nullptr);
    Rect rect{1, 2, 3, 4};
    EXPECT_FALSE(GetWindowRect(window, rect));
    // A failed query also resets the output: the 1,2,3,4 put in comes back as an empty Rect.
    EXPECT_EQ(rect, Rect{});
    EXPECT_FALSE(GetClientRect(window, rect));
    // Each of these calls on a dead handle must return without effect.
    SetWindowPos(window, 0, 0, 10, 10);
    SetWindowTitle(window, "gone");
    EXPECT_EQ(GetWindowTitle(window), "");
    EXPECT_FALSE(HasGLPixelFormat(window));
    EXPECT_EQ(CreateGLContext(window), nullptr);
    SwapBuffers(window);
    DestroyWindow(window);

    // A window made afterwards never answers to the old handle.
    WindowHandle next = CreateWindow("window-test", "next", WindowStyle::Framed, 10, 10);
    ASSERT_NE(next, nullptr);
    // A new window does not reuse the dead handle's value.
    EXPECT_NE(next, window);
    EXPECT_FALSE(IsWindow(window));
    DestroyWindow(next);
}

TEST_F(PlatformWindow, TakesACoreContextWithDepthThatClearsAndReadsBack)
{
    ASSERT_TRUE(HasGLPixelFormat(window));
    GLContextHandle context = CreateGLContext(window);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(MakeGLContextCurrent(window, context));
    ASSERT_TRUE(InitGLEntryPoints());

    GLint major = 0, minor = 0, profile = 0, depthBits = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depthBits);
    // The version is checked as major × 10 + minor, so 4.1 gives 41 ≥ 33 and passes.
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    EXPECT_GE(depthBits, 24);

    // The viewport matches the 400×300 client area, and 200,150 is its centre pixel.
    glViewport(0, 0, 400, 300);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    // The read happens before SwapBuffers, so it reads the cleared back buffer.
    glReadPixels(200, 150, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    SwapBuffers(window);

    // The context is detached from the window before it is deleted.
    EXPECT_TRUE(MakeGLContextCurrent(nullptr, nullptr));
    DeleteGLContext(context);
}

TEST_F(PlatformWindow, ImGuiBackEndReadsTheEventsMessagesCarry)
{
    GLContextHandle context = CreateGLContext(window);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(MakeGLContextCurrent(window, context));
    eventkit::DrainUntilQuiet();

    Message message;
    message.window = window;
    message.message = WM_MOUSEWHEEL;
    // With no ImGui context, the back end takes no message.
    EXPECT_FALSE(ImGuiProcessMessage(message)); // no ImGui context yet

    ImGuiContext* imgui = ImGui::CreateContext();
    // Setting IniFilename to null stops ImGui from writing a settings file.
    ImGui::GetIO().IniFilename = nullptr;
    ASSERT_TRUE(ImGuiInit(window));

    ASSERT_TRUE(eventkit::Push(eventkit::Wheel(0, 1), GetNativeWindowId(window)));
    ASSERT_TRUE(eventkit::Push(eventkit::Text("hi"), GetNativeWindowId(window)));
    // PumpAll returns the pumped messages, and each one is handed to the back end.
    for (const Message& each : eventkit::PumpAll())
        ImGuiProcessMessage(each);
    ImGuiIO& io = ImGui::GetIO();
    EXPECT_FLOAT_EQ(io.MouseWheel, 1.0f);
    // The text "hi" arrives as two messages, yet only two characters are queued, 'h' first.
    ASSERT_EQ(io.InputQueueCharacters.Size, 2); // "hi" once, though it made two messages
    EXPECT_EQ(io.InputQueueCharacters[0], 'h');

    // ImGuiNewFrame takes DisplaySize from the window's 400×300 client area.
    ImGuiNewFrame();
    EXPECT_FLOAT_EQ(io.DisplaySize.x, 400.0f);
    EXPECT_FLOAT_EQ(io.DisplaySize.y, 300.0f);

    // A message whose event is marked absent is refused.
    message.event.present = false;
    EXPECT_FALSE(ImGuiProcessMessage(message)); // a record without an event
    ImGuiShutdown();
    ImGui::DestroyContext(imgui);
    MakeGLContextCurrent(nullptr, nullptr);
    DeleteGLContext(context);
}

TEST_F(PlatformWindow, ImGuiHoldsButtonsPointerAndModifiersAsTheEventsSayThem)
{
    GLContextHandle context = CreateGLContext(window);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(MakeGLContextCurrent(window, context));
    eventkit::DrainUntilQuiet();
    ImGuiContext* imgui = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ASSERT_TRUE(ImGuiInit(window));
    ImGuiIO& io = ImGui::GetIO();
    const Uint32 id = GetNativeWindowId(window);
    // Pushes one event and pumps everything. Focus and pointer-leave messages are held back, so
    // only the scripted motion, button and key events reach ImGui.
    const auto deliver = [&](const SDL_Event& event) {
        ASSERT_TRUE(eventkit::Push(event, id));
        for (const Message& each : eventkit::PumpAll())
            if (each.message != WM_MOUSELEAVE && each.message != WM_ACTIVATE)
                ImGuiProcessMessage(each);
    };

    // Pushed events leave SDL's polled state alone: a button pressed by one
    // stays down over later frames until its release comes.
    deliver(eventkit::Motion(120, 80));
    deliver(eventkit::Button(true, SDL_BUTTON_LEFT, 120, 80));
    deliver(eventkit::Key(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL));
    // State is checked over three frames, so a held button or modifier must not fade after a
    // single frame.
    for (int frame = 0; frame < 3; ++frame)
    {
        ImGuiNewFrame();
        EXPECT_TRUE(io.MouseDown[0]) << "frame " << frame;
        EXPECT_FALSE(io.MouseDown[1]);
        EXPECT_FLOAT_EQ(io.MousePos.x, 120.0f);
        EXPECT_FLOAT_EQ(io.MousePos.y, 80.0f);
        EXPECT_TRUE(io.KeyCtrl);
    }
    deliver(eventkit::Motion(150, 90));
    deliver(eventkit::Button(false, SDL_BUTTON_LEFT, 150, 90));
    deliver(eventkit::Key(false, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_NONE));
    ImGuiNewFrame();
    ImGuiNewFrame();
    // After the releases are delivered and frames have run, the button, the pointer position and
    // Ctrl follow the newer events.
    EXPECT_FALSE(io.MouseDown[0]);
    EXPECT_FLOAT_EQ(io.MousePos.x, 150.0f);
    EXPECT_FALSE(io.KeyCtrl);

    ImGuiShutdown();
    ImGui::DestroyContext(imgui);
    MakeGLContextCurrent(nullptr, nullptr);
    DeleteGLContext(context);
}

TEST_F(PlatformWindow, CursorCanBeHiddenAndShownAgain)
{
    ShowCursor(false);
    // SDL_QUERY reads the cursor state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    ShowCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// The game hides the system cursor and draws its own; ImGui's frames must not
// bring the system one back over it, nor hide one the program shows.
TEST_F(PlatformWindow, ImGuiFramesLeaveTheCursorAsTheProgramSetIt)
{
    GLContextHandle context = CreateGLContext(window);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(MakeGLContextCurrent(window, context));
    ImGuiContext* imgui = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ASSERT_TRUE(ImGuiInit(window));
    // The sequence hidden, shown, hidden checks both directions and a return to hidden.
    for (const bool shown : {false, true, false})
    {
        ShowCursor(shown);
        for (int frame = 0; frame < 3; ++frame)
        {
            ImGuiNewFrame();
            EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), shown ? SDL_ENABLE : SDL_DISABLE) << "frame " << frame;
        }
        // The cursor is kept as the program set it even though ImGui's cursor-change flag stays
        // off.
        EXPECT_FALSE(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NoMouseCursorChange);
    }
    // Leaves the cursor shown for the tests that follow.
    ShowCursor(true); // as SDL starts, for the tests after this one
    ImGuiShutdown();
    ImGui::DestroyContext(imgui);
    MakeGLContextCurrent(nullptr, nullptr);
    DeleteGLContext(context);
}
