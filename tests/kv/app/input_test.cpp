/*
 * Tests of the process-wide input state, driven by calling the keyboard and mouse hooks directly.
 * Key messages keep a list of held keys in the order they went down and call registered key
 * callbacks on each non-system key-down, repeats included. Mouse messages replace the button mask,
 * set the wheel delta, read the cursor into client coordinates and record the mouse window.
 * World::Clear hides the buttons already held until they are let go. Snapshots are copies, so a
 * system compares two of them to find a key's edge. The fixture resets every part of the state
 * before each test.
 */
#include "kv/app/Input.h"
#include "kv/app/Window.h"
#include "kv/app/World.h"

#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

using Keys = std::vector<std::uint64_t>;

// Each callback records what it saw. The offsets of 1000 and 2000 show which callback received
// which key.
std::vector<std::uint64_t> called;
void FirstCallback(std::uint64_t key) { called.push_back(key); }
void SecondCallback(std::uint64_t key) { called.push_back(key + 1000); }
// Removes itself while the callbacks are being called, so the loop running them must cope with the
// list shrinking.
void SelfRemovingCallback(std::uint64_t key)
{
    called.push_back(key + 2000);
    KV::RemoveKeyCallback(&SelfRemovingCallback);
}

// Feeds the message to KeyboardHook with no window; the key code travels in wParam.
void Key(std::uint32_t message, std::uint64_t code)
{
    KV::KeyboardHook(nullptr, message, code, 1);
}

// lParam is always 0 here: the position tests show the hook takes the pointer from the cursor, not
// from lParam.
void Mouse(std::uint32_t message, std::uint64_t wParam, WindowHandle window = nullptr)
{
    KV::MouseHook(window, message, wParam, 0);
}

// The state is process-wide: every test starts from nothing held.
class Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Held keys are released one by one from a snapshot's list, which leaves the live list
        // empty.
        for (std::uint64_t key : KV::GetKeyboardSnapshot().GetKeys())
            KV::ReleaseKey(key);
        KV::ClearKeyCallbacks();
        KV::SetMouseButtons(0);
        KV::SetMouseWheel(0);
        KV::SetMousePosition(0, 0);
        KV::SetMouseWindow(nullptr);
        called.clear();
    }
};

} // namespace

TEST_F(Input, HeldKeyStaysOnceWhileEveryRepeatCallsTheCallbacks)
{
    KV::AddKeyCallback(&FirstCallback);
    Key(WM_KEYDOWN, 'A');
    Key(WM_KEYDOWN, 'A');
    Key(WM_KEYDOWN, 'A');
    // Repeated key-downs add nothing to the list after the first, but each one reaches the
    // callback.
    EXPECT_EQ(KV::GetKeyboardSnapshot().GetKeys(), Keys{'A'});
    EXPECT_EQ(called, (Keys{'A', 'A', 'A'}));
}

TEST_F(Input, KeysKeepTheOrderTheyWentDown)
{
    Key(WM_KEYDOWN, 'A');
    Key(WM_KEYDOWN, 'B');
    Key(WM_KEYDOWN, 'C');
    Key(WM_KEYUP, 'B');
    Key(WM_KEYUP, 'Z'); // never down: nothing changes
    EXPECT_EQ(KV::GetKeyboardSnapshot().GetKeys(), (Keys{'A', 'C'}));
}

TEST_F(Input, SnapshotIsACopyThatLaterMessagesLeaveAlone)
{
    Key(WM_KEYDOWN, VK_ESCAPE);
    const KV::KeyboardState before = KV::GetKeyboardSnapshot();
    Key(WM_KEYUP, VK_ESCAPE);
    Key(WM_KEYDOWN, VK_SPACE);
    const KV::KeyboardState after = KV::GetKeyboardSnapshot();
    // The edge a system reads: newly down now, not down before.
    EXPECT_TRUE(before.IsKeyDown(VK_ESCAPE));
    EXPECT_TRUE(after.IsKeyUp(VK_ESCAPE));
    EXPECT_TRUE(after.IsKeyDown(VK_SPACE) && before.IsKeyUp(VK_SPACE));
    // A default-constructed KeyboardState holds no key.
    EXPECT_TRUE(KV::KeyboardState().IsKeyUp(VK_SPACE));
}

TEST_F(Input, SystemKeysNeverEnterTheList)
{
    KV::AddKeyCallback(&FirstCallback);
    Key(WM_SYSKEYDOWN, VK_MENU);
    Key(WM_SYSKEYDOWN, 'F');
    Key(WM_SYSKEYDOWN, VK_F10);
    Key(WM_CHAR, 'f');
    EXPECT_TRUE(KV::GetKeyboardSnapshot().GetKeys().empty());
    EXPECT_TRUE(called.empty());
    // A key that went down before Alt and comes up as a system key stays down
    // until its own key-up arrives.
    Key(WM_KEYDOWN, 'A');
    Key(WM_SYSKEYUP, 'A');
    EXPECT_TRUE(KV::GetKeyboardSnapshot().IsKeyDown('A'));
}

TEST_F(Input, PressAndReleaseByHandCallNoCallback)
{
    KV::AddKeyCallback(&FirstCallback);
    // A second PressKey of a held key adds no second entry.
    KV::PressKey(VK_NUMPAD1);
    KV::PressKey(VK_NUMPAD1);
    KV::PressKey(VK_NUMPAD9);
    EXPECT_EQ(KV::GetKeyboardSnapshot().GetKeys(), (Keys{VK_NUMPAD1, VK_NUMPAD9}));
    KV::ReleaseKey(VK_NUMPAD1);
    EXPECT_EQ(KV::GetKeyboardSnapshot().GetKeys(), Keys{VK_NUMPAD9});
    EXPECT_TRUE(called.empty());
}

TEST_F(Input, CallbacksAreKeptOnceInOrderAndMayRemoveThemselves)
{
    KV::AddKeyCallback(&FirstCallback);
    KV::AddKeyCallback(&SelfRemovingCallback);
    KV::AddKeyCallback(&FirstCallback); // already there
    KV::AddKeyCallback(&SecondCallback);
    KV::InvokeKeyCallbacks(1);
    KV::InvokeKeyCallbacks(2);
    // The duplicate add is ignored, leaving First, SelfRemoving, Second. Key 1 gives 1, 2001,
    // 1001, and Second still runs after SelfRemoving leaves. Key 2 then gives only 2 and 1002.
    EXPECT_EQ(called, (Keys{1, 2001, 1001, 2, 1002}));

    called.clear();
    KV::RemoveKeyCallback(&FirstCallback);
    // Removing a callback that is no longer there changes nothing.
    KV::RemoveKeyCallback(&FirstCallback);
    KV::InvokeKeyCallbacks(3);
    EXPECT_EQ(called, Keys{1003});
    KV::ClearKeyCallbacks();
    KV::InvokeKeyCallbacks(4);
    EXPECT_EQ(called, Keys{1003});
}

TEST_F(Input, ButtonMessagesReplaceTheButtonsWithTheirMasks)
{
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON);
    Mouse(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON);
    // The buttons are the down message's wParam as it stands: left and right together read 3.
    EXPECT_EQ(KV::GetMouseSnapshot().buttons, 3u);
    Mouse(WM_LBUTTONUP, MK_RBUTTON);
    EXPECT_EQ(KV::GetMouseSnapshot().buttons, 2u);
    // Replaced, not merged, and the modifier bits come along.
    Mouse(WM_MBUTTONDOWN, MK_MBUTTON | MK_SHIFT);
    EXPECT_EQ(KV::GetMouseSnapshot().buttons, MK_MBUTTON | MK_SHIFT);
    Mouse(WM_XBUTTONDOWN, MK_XBUTTON1 | (XBUTTON1 << 16));
    // The XBUTTON number in the high word is kept with the mask, not stripped.
    EXPECT_EQ(KV::GetMouseSnapshot().buttons, MK_XBUTTON1 | (XBUTTON1 << 16));
    // Messages that are not button messages leave them alone.
    Mouse(WM_MOUSEHWHEEL, MK_LBUTTON);
    Mouse(WM_KEYDOWN, MK_LBUTTON);
    EXPECT_EQ(KV::GetMouseSnapshot().buttons, MK_XBUTTON1 | (XBUTTON1 << 16));
    // Leaving the window clears the buttons whatever wParam says.
    Mouse(WM_MOUSELEAVE, 0);
    EXPECT_EQ(KV::GetMouseSnapshot().buttons, 0u);
}

// A press belongs to the scene in which it began: buttons down when the world
// is cleared read up until they have been let go, and the next press is seen.
TEST_F(Input, ButtonsDownAtAClearReadUpUntilReleased)
{
    enum Kind { Message, SetButtons, Clear };
    // One step of a case: a mouse message, buttons set by hand, or a world clear, followed by the
    // buttons the snapshot must show.
    struct Act {
        Kind kind;
        std::uint32_t message;   // for Message
        std::uint64_t buttons;   // the message's wParam, or the buttons set
        std::uint64_t snapshot;  // the buttons the snapshot reads after it
    };
    struct Case {
        const char* what;
        std::vector<Act> acts;
    };
    const Case cases[] = {
        {"the left button held across the clear, let go and pressed again",
         {{Message, WM_LBUTTONDOWN, MK_LBUTTON, MK_LBUTTON},
          {Clear, 0, 0, 0},
          {Message, WM_MOUSEMOVE, 0, 0},
          {Message, WM_LBUTTONUP, 0, 0},
          {Message, WM_LBUTTONDOWN, MK_LBUTTON, MK_LBUTTON}}},
        {"another button pressed meanwhile is seen, the held one is not until pressed again",
         {{Message, WM_LBUTTONDOWN, MK_LBUTTON, MK_LBUTTON},
          {Clear, 0, 0, 0},
          {Message, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MK_RBUTTON},
          {Message, WM_LBUTTONUP, MK_RBUTTON, MK_RBUTTON},
          {Message, WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MK_LBUTTON | MK_RBUTTON}}},
        {"a second clear while still held changes nothing",
         {{Message, WM_MBUTTONDOWN, MK_MBUTTON, MK_MBUTTON},
          {Clear, 0, 0, 0},
          {Clear, 0, 0, 0},
          {Message, WM_MBUTTONUP, 0, 0},
          {Message, WM_MBUTTONDOWN, MK_MBUTTON, MK_MBUTTON}}},
        {"let go by hand, as tests inject the buttons",
         {{SetButtons, 0, MK_LBUTTON, MK_LBUTTON},
          {Clear, 0, 0, 0},
          {SetButtons, 0, MK_LBUTTON, 0},
          {SetButtons, 0, 0, 0},
          {SetButtons, 0, MK_LBUTTON, MK_LBUTTON}}},
        {"the pointer leaving the window lets every button go",
         {{Message, WM_LBUTTONDOWN, MK_LBUTTON, MK_LBUTTON},
          {Clear, 0, 0, 0},
          {Message, WM_MOUSELEAVE, 0, 0},
          {Message, WM_LBUTTONDOWN, MK_LBUTTON, MK_LBUTTON}}},
        {"a key flag is no press: Shift still reads while the button does not",
         {{Message, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MK_LBUTTON | MK_SHIFT},
          {Clear, 0, 0, MK_SHIFT},
          {Message, WM_LBUTTONUP, MK_SHIFT, MK_SHIFT}}},
        {"a clear with nothing down holds nothing over",
         {{Clear, 0, 0, 0},
          {Message, WM_LBUTTONDOWN, MK_LBUTTON, MK_LBUTTON}}},
    };
    // Each case starts with no buttons and a fresh World, so one case's held buttons cannot carry
    // into the next.
    for (const Case& c : cases) {
        KV::SetMouseButtons(0);
        KV::World world;
        for (std::size_t i = 0; i < c.acts.size(); ++i) {
            const Act& act = c.acts[i];
            if (act.kind == Message)
                Mouse(act.message, act.buttons);
            else if (act.kind == SetButtons)
                KV::SetMouseButtons(act.buttons);
            else
                world.Clear();
            EXPECT_EQ(KV::GetMouseSnapshot().buttons, act.snapshot) << c.what << ", after step " << i;
        }
    }
}

TEST_F(Input, ButtonMasksNeedEveryBit)
{
    KV::SetMouseButtons(MK_LBUTTON);
    const KV::MouseState state = KV::GetMouseSnapshot();
    EXPECT_TRUE(state.IsButtonDown(MK_LBUTTON));
    // IsButtonDown needs every bit of the mask, so IsButtonUp is true as soon as any bit is up:
    // right is up here while left is down.
    EXPECT_FALSE(state.IsButtonDown(MK_LBUTTON | MK_RBUTTON));
    EXPECT_TRUE(state.IsButtonUp(MK_LBUTTON | MK_RBUTTON));
    EXPECT_TRUE(state.IsButtonUp(MK_MBUTTON));
}

TEST_F(Input, WheelKeepsTheLastDeltaUntilThePassEnds)
{
    Mouse(WM_MOUSEWHEEL, std::uint64_t{240} << 16);
    EXPECT_EQ(KV::GetMouseSnapshot().wheel, 240);
    Mouse(WM_MOUSEWHEEL, std::uint64_t{120} << 16);
    EXPECT_EQ(KV::GetMouseSnapshot().wheel, 120);
    // The delta is the signed high word of wParam: -120 stored as 16 bits must read back as -120,
    // not 65416.
    Mouse(WM_MOUSEWHEEL, (std::uint64_t{static_cast<std::uint16_t>(-120)} << 16) | MK_LBUTTON);
    EXPECT_EQ(KV::GetMouseSnapshot().wheel, -120);
    EXPECT_EQ(KV::GetMouseSnapshot().buttons, 0u); // the wheel's key flags are not buttons
    KV::SetMouseWheel(0);
    EXPECT_EQ(KV::GetMouseSnapshot().wheel, 0);
}

TEST_F(Input, MouseMoveReadsTheCursorIntoClientCoordinatesOfTheWindow)
{
    KV::Window window;
    std::int32_t x = 0, y = 0;
    // The expected position comes from the same screen-to-client conversion the hook is expected
    // to use.
    ASSERT_TRUE(GetCursorPos(x, y));
    ASSERT_TRUE(ScreenToClient(window.GetHandle(), x, y));
    Mouse(WM_MOUSEMOVE, 0, window.GetHandle());
    EXPECT_EQ(KV::GetMouseSnapshot().x, x);
    EXPECT_EQ(KV::GetMouseSnapshot().y, y);

    // A conversion that fails (no such window) leaves the position as it was.
    KV::SetMousePosition(-7, -9);
    Mouse(WM_MOUSEMOVE, 0, nullptr);
    EXPECT_EQ(KV::GetMouseSnapshot().x, -7);
    EXPECT_EQ(KV::GetMouseSnapshot().y, -9);
}

TEST_F(Input, MovingResizingOrFocusingTheWindowReadsThePointerAgainButLosingFocusDoesNot)
{
    // The pointer stays still while the window moves under it (as a switch to
    // full screen moves it): no move message comes, yet its place changes.
    KV::Window window;
    // Reads the expected point afresh each time, since the real cursor may move between cases.
    const auto expected = [&] {
        std::int32_t x = 0, y = 0;
        EXPECT_TRUE(GetCursorPos(x, y));
        EXPECT_TRUE(ScreenToClient(window.GetHandle(), x, y));
        return std::pair{x, y};
    };
    const struct {
        std::uint32_t message;
        std::uint64_t wParam;
        bool reads;
    } cases[] = {{WM_MOVE, 0, true},    {WM_SIZE, 0, true},           {WM_ACTIVATE, WA_ACTIVE, true},
                 {WM_ACTIVATE, WA_INACTIVE, false}, {WM_KEYDOWN, 0, false}};
    for (const auto& c : cases) {
        KV::SetMousePosition(-7, -9);
        Mouse(c.message, c.wParam, window.GetHandle());
        const auto now = std::pair{KV::GetMouseSnapshot().x, KV::GetMouseSnapshot().y};
        const std::pair<std::int32_t, std::int32_t> wanted = c.reads ? expected() : std::pair{-7, -9};
        EXPECT_EQ(now, wanted) << c.message << " " << c.wParam;
    }
    KV::SetMousePosition(-7, -9);
    // ReadMousePosition performs the same read directly, without a message.
    KV::ReadMousePosition(window.GetHandle());
    EXPECT_EQ((std::pair{KV::GetMouseSnapshot().x, KV::GetMouseSnapshot().y}), expected());
}

TEST_F(Input, CreateMessageNamesTheMouseWindow)
{
    // A made-up handle: the test only checks that the value passed in with WM_CREATE is stored and
    // returned unchanged.
    auto* window = reinterpret_cast<WindowHandle>(0x1234);
    Mouse(WM_CREATE, 0, window);
    EXPECT_EQ(KV::GetMouseWindow(), window);
}
