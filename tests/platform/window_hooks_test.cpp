// Window-system events through the whole road: the layer's pump, the game
// window's procedure, its message hooks and the input snapshots.

#include "EventKit.h"

#include "kv/app/Input.h"
#include "kv/app/Window.h"

#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace platform;
using eventkit::Button;
using eventkit::Key;

namespace {

struct Seen {
    std::uint32_t message;
    std::uint64_t wParam;
    std::int64_t lParam;
};
std::vector<Seen> seen;

void Record(WindowHandle, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    // The window system's own resize and move notes are not what is tested here.
    if (message != WM_SIZE && message != WM_MOVE)
        seen.push_back({message, wParam, lParam});
}

// Mouse input only (moves, buttons, wheel). Other tests' windows on a shared
// display take and give back focus and the pointer whenever they come and go:
// a test of the mouse's own messages must not count those notes.
void RecordMouse(WindowHandle handle, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL)
        Record(handle, message, wParam, lParam);
}

void ResetInput()
{
    for (std::uint64_t key : KV::GetKeyboardSnapshot().GetKeys())
        KV::ReleaseKey(key);
    KV::ClearKeyCallbacks();
    KV::SetMouseButtons(0);
    KV::SetMouseWheel(0);
    KV::SetMousePosition(0, 0);
}

std::vector<std::uint64_t> Keys()
{
    return KV::GetKeyboardSnapshot().GetKeys();
}

struct Step {
    SDL_Event event;
    std::uint32_t message;
    std::uint64_t wParam;
    std::function<void(const KV::Window&)> check;
};

} // namespace

TEST(GameWindowHooks, FollowInjectedEventsOneMessagePerPass)
{
    ResetInput();
    seen.clear();
    KV::Window window;
    window.AddMessageHook(&KV::MouseHook);
    window.AddMessageHook(&KV::KeyboardHook);
    window.AddMessageHook(&Record);
    eventkit::DrainUntilQuiet();
    seen.clear();

    using Keys_ = std::vector<std::uint64_t>;
    const Uint16 alt = KMOD_LALT;
    const std::vector<Step> steps = {
        {Key(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), WM_KEYDOWN, VK_ESCAPE,
         [](auto&) { EXPECT_EQ(Keys(), Keys_{VK_ESCAPE}); }},
        {Key(true, SDL_SCANCODE_SPACE, SDLK_SPACE), WM_KEYDOWN, VK_SPACE,
         [](auto&) { EXPECT_EQ(Keys(), (Keys_{VK_ESCAPE, VK_SPACE})); }},
        {Key(true, SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, true), WM_KEYDOWN, VK_SPACE,
         [](auto&) { EXPECT_EQ(Keys(), (Keys_{VK_ESCAPE, VK_SPACE})); }},
        {Key(false, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), WM_KEYUP, VK_ESCAPE,
         [](auto&) { EXPECT_EQ(Keys(), Keys_{VK_SPACE}); }},
        {Key(false, SDL_SCANCODE_SPACE, SDLK_SPACE), WM_KEYUP, VK_SPACE, [](auto&) { EXPECT_TRUE(Keys().empty()); }},
        {Key(true, SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM), WM_KEYDOWN, VK_NUMPAD5,
         [](auto&) { EXPECT_TRUE(KV::GetKeyboardSnapshot().IsKeyDown(VK_NUMPAD5)); }},
        {Key(false, SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM), WM_KEYUP, VK_NUMPAD5,
         [](auto&) { EXPECT_TRUE(KV::GetKeyboardSnapshot().IsKeyUp(VK_NUMPAD5)); }},
        // Alt+Enter: system keys, which toggle full screen and never enter the key list.
        {Key(true, SDL_SCANCODE_LALT, SDLK_LALT, alt), WM_SYSKEYDOWN, VK_MENU,
         [](auto& w) { EXPECT_TRUE(Keys().empty()); EXPECT_FALSE(w.IsFullscreen()); }},
        {Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, alt), WM_SYSKEYDOWN, VK_RETURN,
         [](auto& w) { EXPECT_TRUE(Keys().empty()); EXPECT_TRUE(w.IsFullscreen()); }},
        {Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN, alt), WM_SYSKEYUP, VK_RETURN,
         [](auto& w) { EXPECT_TRUE(w.IsFullscreen()); }},
        {Key(false, SDL_SCANCODE_LALT, SDLK_LALT), WM_KEYUP, VK_MENU, [](auto&) { EXPECT_TRUE(Keys().empty()); }},
        // Enter alone does not toggle.
        {Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN), WM_KEYDOWN, VK_RETURN,
         [](auto& w) { EXPECT_TRUE(w.IsFullscreen()); EXPECT_EQ(Keys(), Keys_{VK_RETURN}); }},
        {Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN), WM_KEYUP, VK_RETURN, nullptr},
        {eventkit::Motion(12, 34), WM_MOUSEMOVE, 0,
         [](auto&) {
             EXPECT_EQ(KV::GetMouseSnapshot().x, 12);
             EXPECT_EQ(KV::GetMouseSnapshot().y, 34);
         }},
        {Button(true, SDL_BUTTON_LEFT, 12, 34), WM_LBUTTONDOWN, MK_LBUTTON,
         [](auto&) { EXPECT_EQ(KV::GetMouseSnapshot().buttons, MK_LBUTTON); }},
        {Button(true, SDL_BUTTON_RIGHT, 12, 34), WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON,
         [](auto&) { EXPECT_TRUE(KV::GetMouseSnapshot().IsButtonDown(MK_LBUTTON | MK_RBUTTON)); }},
        {Button(false, SDL_BUTTON_LEFT, 12, 34), WM_LBUTTONUP, MK_RBUTTON,
         [](auto&) {
             EXPECT_EQ(KV::GetMouseSnapshot().buttons, MK_RBUTTON);
             EXPECT_TRUE(KV::GetMouseSnapshot().IsButtonUp(MK_LBUTTON | MK_RBUTTON));
         }},
        {Button(false, SDL_BUTTON_RIGHT, 12, 34), WM_RBUTTONUP, 0,
         [](auto&) { EXPECT_EQ(KV::GetMouseSnapshot().buttons, 0u); }},
        {eventkit::Wheel(0, 1), WM_MOUSEWHEEL, std::uint64_t{120} << 16,
         [](auto&) { EXPECT_EQ(KV::GetMouseSnapshot().wheel, 120); }},
        {eventkit::Wheel(0, -2), WM_MOUSEWHEEL, std::uint64_t{static_cast<std::uint16_t>(-240)} << 16,
         [](auto&) { EXPECT_EQ(KV::GetMouseSnapshot().wheel, -240); }},
        {Button(true, SDL_BUTTON_MIDDLE, 1, 1), WM_MBUTTONDOWN, MK_MBUTTON,
         [](auto&) { EXPECT_EQ(KV::GetMouseSnapshot().wheel, 0); }}, // reset by the pass before
        {eventkit::WindowChange(SDL_WINDOWEVENT_LEAVE), WM_MOUSELEAVE, 0,
         [](auto&) { EXPECT_EQ(KV::GetMouseSnapshot().buttons, 0u); }},
        {Button(false, SDL_BUTTON_MIDDLE, 1, 1), WM_MBUTTONUP, 0, nullptr},
        {eventkit::WindowChange(SDL_WINDOWEVENT_FOCUS_LOST), WM_ACTIVATE, WA_INACTIVE, nullptr},
        {eventkit::WindowChange(SDL_WINDOWEVENT_FOCUS_GAINED), WM_ACTIVATE, WA_ACTIVE, nullptr},
        {eventkit::WindowChange(SDL_WINDOWEVENT_CLOSE), WM_DESTROY, 0, nullptr},
    };

    // Everything is queued first: each pass must take exactly one message.
    const Uint32 id = GetNativeWindowId(window.GetHandle());
    for (const Step& step : steps)
        ASSERT_TRUE(eventkit::Push(step.event, id));

    Message message;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        seen.clear();
        do {
            ASSERT_TRUE(PeekMessage(message));
            ASSERT_NE(message.message, WM_QUIT);
            DispatchMessage(message);
        } while (seen.empty()); // the window system's own resize notes may come between
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].message, steps[i].message);
        EXPECT_EQ(seen[0].wParam, steps[i].wParam);
        if (steps[i].check)
            steps[i].check(window);
        KV::SetMouseWheel(0); // as the main loop does at the end of every pass
    }

    // The window procedure answered WM_DESTROY: the next pass ends the loop.
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 0u);
}

// A fast mouse does not make the game deaf: a burst of moves waits as one
// move, so the click behind it reaches the window within two passes, and the
// last position is the one the window sees.
TEST(GameWindowHooks, MotionBurstThenClickReachesTheWindowWithinTwoPasses)
{
    ResetInput();
    // The real pointer's moves and crossings, which other tests' windows
    // cause on a shared display, stay out; only the script's moves come in.
    const eventkit::ScriptedFocusOnly scriptedOnly;
    KV::Window window;
    window.AddMessageHook(&KV::MouseHook);
    window.AddMessageHook(&RecordMouse);
    eventkit::DrainUntilQuiet();
    seen.clear();

    const Uint32 id = GetNativeWindowId(window.GetHandle());
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(eventkit::Push(eventkit::Motion(i % 300, 1 + i / 2), id));
    ASSERT_TRUE(eventkit::Push(Button(true, SDL_BUTTON_LEFT, 199, 100), id));

    // One pass of the loop per message. Notes of the window system that other
    // programs' windows cause on a shared display (focus, the pointer leaving)
    // may come between: the passes that take them do not count.
    Message message;
    const auto mousePass = [&message] {
        while (PeekMessage(message)) {
            DispatchMessage(message);
            if (message.message >= WM_MOUSEMOVE && message.message <= WM_MOUSEWHEEL)
                return true;
        }
        return false;
    };
    for (int pass = 0; pass < 2; ++pass)
        ASSERT_TRUE(mousePass()) << "pass " << pass;
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(seen[0].lParam, MakeLParam(199, 100));
    EXPECT_EQ(seen[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(KV::GetMouseSnapshot().x, 199);
    EXPECT_EQ(KV::GetMouseSnapshot().y, 100);
    EXPECT_EQ(KV::GetMouseSnapshot().buttons, MK_LBUTTON);

    // Moves on either side of the click stay on their side of it.
    seen.clear();
    ASSERT_TRUE(eventkit::Push(eventkit::Motion(5, 6), id));
    ASSERT_TRUE(eventkit::Push(Button(false, SDL_BUTTON_LEFT, 5, 6), id));
    ASSERT_TRUE(eventkit::Push(eventkit::Motion(7, 8), id));
    ASSERT_TRUE(eventkit::Push(eventkit::Motion(9, 10), id));
    for (int pass = 0; pass < 3; ++pass)
        ASSERT_TRUE(mousePass()) << "pass " << pass;
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].lParam, MakeLParam(5, 6));
    EXPECT_EQ(seen[1].message, WM_LBUTTONUP);
    EXPECT_EQ(seen[2].lParam, MakeLParam(9, 10));
    EXPECT_FALSE(mousePass());
}
