/*
 * Drives the message layer end to end: tests push synthetic window-system events addressed to a
 * hidden window's native id, then pull the translated messages with eventkit::PumpAll or
 * PeekMessage. Each result is checked against the expected message, wParam and, where one is
 * given, lParam. A table of named Case values feeds one parameterised test. Fixture and plain
 * tests cover one-at-a-time hand-over, posted messages and quit, destruction, dispatch to the
 * class procedure, cursor position and file drops. The fixture's SetUp drains the window's own
 * start-up events first, so only the pushed events produce messages.
 */
#include "EventKit.h"

#include "platform/Drop.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace platform;
using eventkit::AltEnter;
using eventkit::Button;
using eventkit::Key;
using eventkit::Motion;
using eventkit::Text;
using eventkit::Wheel;
using eventkit::WindowChange;

namespace {

// Down is the lParam of a fresh press: the value 1 with no flag bits set. Up adds the
// previous-state and transition bits, which every release in the table carries.
constexpr std::int64_t Down = 1;
constexpr std::int64_t Up = 1 | KF_REPEAT_BIT | KF_UP_BIT;
constexpr std::int64_t Alt = KF_ALTDOWN_BIT;
// Alt and Extended are ORed onto Down or Up where a case expects them, as in Down | Extended for
// the keypad Enter.
constexpr std::int64_t Extended = KF_EXTENDED_BIT;

// Builds a wheel wParam with the delta in bits 16 to 31 and the key mask below. The delta goes
// through uint16 first, so a negative delta fills only those sixteen bits. Example: -120 becomes
// 0xFF88, giving 0xFF880000 with no keys.
std::uint64_t WheelParam(int delta, std::uint64_t keys = 0)
{
    return keys | (std::uint64_t{static_cast<std::uint16_t>(delta)} << 16);
}

// lParam is optional because button releases and wheel cases leave it out; the test then skips the
// lParam comparison for that message.
struct Expected {
    std::uint32_t message;
    std::uint64_t wParam;
    std::optional<std::int64_t> lParam = std::nullopt;
};

struct Case {
    std::string name;
    std::vector<SDL_Event> events;
    std::vector<Expected> messages;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes in failure output.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// Builds ten keypad presses, digits 0 to 9, with Num Lock either on or off.
std::vector<SDL_Event> KeypadDigits(bool down, bool numLock)
{
    // With Num Lock off the keypad types navigation keys; the codes must not follow.
    const SDL_Keycode offSyms[] = {SDLK_INSERT, SDLK_END,  SDLK_DOWN, SDLK_PAGEDOWN, SDLK_LEFT,
                                   SDLK_CLEAR,  SDLK_RIGHT, SDLK_HOME, SDLK_UP,       SDLK_PAGEUP};
    std::vector<SDL_Event> events;
    for (int digit = 0; digit <= 9; ++digit) {
        // In SDL's numbering the keypad 0 scancode comes after keypad 9, so only digits 1 to 9 can
        // be reached by adding to SDL_SCANCODE_KP_1.
        const auto scancode = static_cast<SDL_Scancode>(digit == 0 ? SDL_SCANCODE_KP_0 : SDL_SCANCODE_KP_1 + digit - 1);
        // offSyms is indexed by digit, so digit 0 gets Insert and digit 7 gets Home. With Num Lock
        // on, the keycode is derived from the scancode instead.
        const SDL_Keycode sym = numLock ? SDL_SCANCODE_TO_KEYCODE(scancode) : offSyms[digit];
        events.push_back(Key(down, scancode, sym, numLock ? KMOD_NUM : KMOD_NONE));
    }
    return events;
}

// Both Num Lock cases share this list, so the virtual key comes from the keypad position whatever
// keycode the event carries: VK_NUMPAD0 plus the digit, with no Extended bit.
std::vector<Expected> KeypadMessages()
{
    std::vector<Expected> messages;
    for (std::uint64_t digit = 0; digit <= 9; ++digit)
        messages.push_back({WM_KEYDOWN, VK_NUMPAD0 + digit, Down});
    return messages;
}

// Built once on first call and returned by reference, so ValuesIn and the suite share a single
// table. Each name must be unique and made only of letters, digits and underscores, because gtest
// uses it as the test name.
const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"Escape",
         {Key(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), Key(false, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)},
         {{WM_KEYDOWN, VK_ESCAPE, Down}, {WM_KEYUP, VK_ESCAPE, Up}}},
        {"Space",
         {Key(true, SDL_SCANCODE_SPACE, SDLK_SPACE), Key(false, SDL_SCANCODE_SPACE, SDLK_SPACE)},
         {{WM_KEYDOWN, VK_SPACE, Down}, {WM_KEYUP, VK_SPACE, Up}}},
        {"Enter",
         {Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN), Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN)},
         {{WM_KEYDOWN, VK_RETURN, Down}, {WM_KEYUP, VK_RETURN, Up}}},
        {"KeypadEnterIsAnExtendedEnter",
         {Key(true, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER)},
         {{WM_KEYDOWN, VK_RETURN, Down | Extended}}},
        {"KeypadDigitsWithNumLockOn", KeypadDigits(true, true), KeypadMessages()},
        {"KeypadDigitsWithNumLockOff", KeypadDigits(true, false), KeypadMessages()},
        {"LettersAndDigitsAreUpperCaseAscii",
         {Key(true, SDL_SCANCODE_A, SDLK_a), Key(true, SDL_SCANCODE_7, SDLK_7),
          // A layout with 'a' where 'q' sits: the code follows the character.
          Key(true, SDL_SCANCODE_Q, SDLK_a),
          // A layout whose digit key types something else: the position decides.
          Key(true, SDL_SCANCODE_2, 0xE9)},
         {{WM_KEYDOWN, 'A', Down}, {WM_KEYDOWN, '7', Down}, {WM_KEYDOWN, 'A', Down}, {WM_KEYDOWN, '2', Down}}},
        {"FunctionAndArrowKeys",
         {Key(true, SDL_SCANCODE_F1, SDLK_F1), Key(true, SDL_SCANCODE_F12, SDLK_F12),
          Key(true, SDL_SCANCODE_LEFT, SDLK_LEFT)},
         {{WM_KEYDOWN, VK_F1, Down}, {WM_KEYDOWN, VK_F1 + 11, Down}, {WM_KEYDOWN, VK_LEFT, Down | Extended}}},
        {"HeldKeyRepeatsWithThePreviousStateBit",
         {Key(true, SDL_SCANCODE_A, SDLK_a), Key(true, SDL_SCANCODE_A, SDLK_a, KMOD_NONE, true)},
         {{WM_KEYDOWN, 'A', Down}, {WM_KEYDOWN, 'A', Down | KF_REPEAT_BIT}}},
        {"AltEnterArrivesAsSystemKeys",
         AltEnter(),
         {{WM_SYSKEYDOWN, VK_MENU, Down | Alt},
          {WM_SYSKEYDOWN, VK_RETURN, Down | Alt},
          {WM_SYSKEYUP, VK_RETURN, Up | Alt},
          {WM_KEYUP, VK_MENU, Up}}},
        {"F10IsASystemKeyWithoutAlt",
         {Key(true, SDL_SCANCODE_F10, SDLK_F10), Key(false, SDL_SCANCODE_F10, SDLK_F10)},
         {{WM_SYSKEYDOWN, VK_F10, Down}, {WM_SYSKEYUP, VK_F10, Up}}},
        {"CtrlAltTypesOrdinaryKeys",
         {Key(true, SDL_SCANCODE_E, SDLK_e, KMOD_LCTRL | KMOD_RALT),
          Key(false, SDL_SCANCODE_E, SDLK_e, KMOD_LCTRL | KMOD_RALT), Key(false, SDL_SCANCODE_E, SDLK_e)},
         {{WM_KEYDOWN, 'E', Down | Alt}, {WM_KEYUP, 'E', Up | Alt}, {WM_KEYUP, 'E', Up}}},
        {"ButtonsCarryTheMasksHeldAfterTheChange",
         {Button(true, SDL_BUTTON_LEFT, 10, 20), Button(true, SDL_BUTTON_RIGHT, 11, 21), Motion(30, 40),
          Button(false, SDL_BUTTON_LEFT, 30, 40), Button(false, SDL_BUTTON_RIGHT, 30, 40)},
         {{WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(10, 20)},
          {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MakeLParam(11, 21)},
          {WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, MakeLParam(30, 40)},
          {WM_LBUTTONUP, MK_RBUTTON},
          {WM_RBUTTONUP, 0}}},
        {"MiddleAndExtraButtons",
         {Button(true, SDL_BUTTON_MIDDLE, 0, 0), Button(false, SDL_BUTTON_MIDDLE, 0, 0),
          Button(true, SDL_BUTTON_X1, 0, 0), Button(false, SDL_BUTTON_X1, 0, 0), Button(true, SDL_BUTTON_X2, 0, 0),
          Button(false, SDL_BUTTON_X2, 0, 0)},
         {{WM_MBUTTONDOWN, MK_MBUTTON},
          {WM_MBUTTONUP, 0},
          {WM_XBUTTONDOWN, MK_XBUTTON1 | (XBUTTON1 << 16)},
          {WM_XBUTTONUP, XBUTTON1 << 16},
          {WM_XBUTTONDOWN, MK_XBUTTON2 | (XBUTTON2 << 16)},
          {WM_XBUTTONUP, XBUTTON2 << 16}}},
        {"ShiftAndCtrlJoinTheMouseMasks",
         {Key(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT),
          Key(true, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_LSHIFT | KMOD_RCTRL), Button(true, SDL_BUTTON_LEFT, 1, 2),
          Button(false, SDL_BUTTON_LEFT, 1, 2), Key(false, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_LSHIFT),
          Key(false, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT)},
         {{WM_KEYDOWN, VK_SHIFT, Down},
          {WM_KEYDOWN, VK_CONTROL, Down | Extended},
          {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT | MK_CONTROL},
          {WM_LBUTTONUP, MK_SHIFT | MK_CONTROL},
          {WM_KEYUP, VK_CONTROL, Up | Extended},
          {WM_KEYUP, VK_SHIFT, Up}}},
        {"WheelNotchesAre120",
         {Wheel(0, 1), Wheel(0, -1), Wheel(0, 2), Wheel(0, 1, true), Wheel(1, 0), Wheel(-1, 0)},
         {{WM_MOUSEWHEEL, WheelParam(120)},
          {WM_MOUSEWHEEL, WheelParam(-120)},
          {WM_MOUSEWHEEL, WheelParam(240)},
          {WM_MOUSEWHEEL, WheelParam(-120)},
          {WM_MOUSEHWHEEL, WheelParam(120)},
          {WM_MOUSEHWHEEL, WheelParam(-120)}}},
        {"TypedTextGivesOneCharacterEach",
         {Text("a\xC3\xA9")},
         {{WM_CHAR, 'a'}, {WM_CHAR, 0xE9}}},
        {"FocusLossAndGainActivate",
         {WindowChange(SDL_WINDOWEVENT_FOCUS_LOST), WindowChange(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {{WM_ACTIVATE, WA_INACTIVE, 0}, {WM_ACTIVATE, WA_ACTIVE, 0}}},
        {"PointerLeavingTheWindow", {WindowChange(SDL_WINDOWEVENT_LEAVE)}, {{WM_MOUSELEAVE, 0, 0}}},
        {"ClosingDestroysOnce",
         {WindowChange(SDL_WINDOWEVENT_CLOSE), WindowChange(SDL_WINDOWEVENT_CLOSE), eventkit::Quit()},
         {{WM_DESTROY, 0, 0}}},
        {"InterruptDestroysTheWindow", {eventkit::Quit()}, {{WM_DESTROY, 0, 0}}},
        {"EventsOfAnotherWindowAreDropped",
         {eventkit::ForWindow(Key(true, SDL_SCANCODE_A, SDLK_a), eventkit::NoSuchWindow),
          eventkit::ForWindow(WindowChange(SDL_WINDOWEVENT_CLOSE), eventkit::NoSuchWindow)},
         {}},
        {"KeysWithoutACodeAreDropped", {Key(true, SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN)}, {}},
    };
    return cases;
}

// Class procedure for the fixture's window; it answers 0 to every message and records nothing.
std::int64_t IgnoreMessages(WindowHandle, std::uint32_t, std::uint64_t, std::int64_t)
{
    return 0;
}

// A hidden window, so that the window system sends nothing of its own.
class MessageQueue : public ::testing::Test {
protected:
    // Registers the class, makes the window and keeps its native id for addressing pushed events.
    // DrainUntilQuiet then swallows whatever the window system sends on its own at creation, so a
    // test's PumpAll sees only what the test pushed.
    void SetUp() override
    {
        ASSERT_TRUE(RegisterWindowClass("message-test", &IgnoreMessages));
        window = CreateWindow("message-test", "Messages", WindowStyle::Framed, 320, 240);
        ASSERT_NE(window, nullptr);
        id = GetNativeWindowId(window);
        eventkit::DrainUntilQuiet();
    }
    // Pumping after DestroyWindow clears anything left over, so nothing carries into the next
    // test's queue.
    void TearDown() override
    {
        DestroyWindow(window);
        eventkit::PumpAll();
    }

    void Push(const SDL_Event& event) { ASSERT_TRUE(eventkit::Push(event, id)); }

    WindowHandle window = nullptr;
    // Native id of the window, used by eventkit::Push to address events; 0 until SetUp fills it.
    Uint32 id = 0;
};

// Joins the window fixture with the Case parameter, so each table entry runs against a fresh
// hidden window.
class Translation : public MessageQueue, public ::testing::WithParamInterface<Case> {};

} // namespace

// Pushes all of a case's events before pumping, so translation sees them in one run; cases that
// depend on state, such as held buttons or modifiers, rely on that order. The sizes must match
// first; otherwise indexing messages[i] could run past the end.
TEST_P(Translation, GivesTheMessagesOfTheEvents)
{
    for (const SDL_Event& event : GetParam().events)
        Push(event);
    const std::vector<Message> messages = eventkit::PumpAll();
    const std::vector<Expected>& expected = GetParam().messages;
    ASSERT_EQ(messages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Tags each failure with the message's index, since one case checks several messages.
        SCOPED_TRACE("message " + std::to_string(i));
        EXPECT_EQ(messages[i].window, window);
        EXPECT_EQ(messages[i].message, expected[i].message);
        EXPECT_EQ(messages[i].wParam, expected[i].wParam);
        if (expected[i].lParam) {
            EXPECT_EQ(messages[i].lParam, *expected[i].lParam);
        }
    }
}

// The lambda names each instance after Case::name, e.g.
// Events/Translation.GivesTheMessagesOfTheEvents/Escape.
INSTANTIATE_TEST_SUITE_P(Events, Translation, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// Checks that PeekMessage translates lazily, taking one event at a time from the window system.
TEST_F(MessageQueue, HandsOverOneMessagePerCallAndLeavesTheRestQueued)
{
    Push(Key(true, SDL_SCANCODE_A, SDLK_a));
    Push(Key(true, SDL_SCANCODE_B, SDLK_b));
    Push(Key(true, SDL_SCANCODE_C, SDLK_c));

    Message message;
    // SDL_PeepEvents with SDL_PEEKEVENT counts the key-down events still waiting without removing
    // them. After 'A' is handed over, 'C' - 'A' = 2 remain; after 'C', none.
    for (std::uint64_t code : {'A', 'B', 'C'}) {
        ASSERT_TRUE(PeekMessage(message));
        EXPECT_EQ(message.wParam, code);
        // Events not yet needed stay with the window system.
        EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN),
                  static_cast<int>('C' - code));
    }
    // With all three taken, the queue is empty and PeekMessage reports false.
    EXPECT_FALSE(PeekMessage(message));
}

// One text event yields three WM_CHAR messages, which PeekMessage hands out one per call.
TEST_F(MessageQueue, OneEventOfSeveralMessagesIsStillHandedOverOneByOne)
{
    Push(Text("xyz"));
    Message message;
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message.wParam, 'x');
    EXPECT_TRUE(message.event.present);
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message.wParam, 'y');
    EXPECT_FALSE(message.event.present); // the event goes with the first message only
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message.wParam, 'z');
    EXPECT_FALSE(PeekMessage(message));
}

// A posted message and the quit request come out in the order they were made. WM_QUIT belongs to
// no window, carries the exit code 7 in wParam, and dispatching it calls no procedure and returns
// 0.
TEST_F(MessageQueue, PostedMessagesAndQuitKeepTheirOrder)
{
    PostMessage(window, WM_SIZE, SIZE_RESTORED, MakeLParam(3, 4));
    PostQuitMessage(7);
    const std::vector<Message> messages = eventkit::PumpAll();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WM_SIZE);
    EXPECT_EQ(messages[1].message, WM_QUIT);
    EXPECT_EQ(messages[1].window, nullptr);
    EXPECT_EQ(messages[1].wParam, 7u);
    EXPECT_EQ(DispatchMessage(messages[1]), 0);
}

// DestroyWindow discards both the posted WM_SIZE and the key event still waiting for the window,
// so pumping afterwards yields nothing, and IsWindow then reports false.
TEST_F(MessageQueue, DestroyingAWindowDropsItsMessagesAndItsEvents)
{
    PostMessage(window, WM_SIZE, 0, 0);
    Push(Key(true, SDL_SCANCODE_A, SDLK_a));
    DestroyWindow(window);
    EXPECT_TRUE(eventkit::PumpAll().empty());
    EXPECT_FALSE(IsWindow(window));
}

namespace {

// State written by Recorder and read back by the Dispatch test; that test clears seen itself
// before relying on it.
std::vector<std::uint32_t> seen;
const Message* seenRecord = nullptr;
bool seenEvent = false;

// Records each message and the record returned by CurrentMessage during the call. It returns 42 so
// tests can tell that a result came from this procedure.
std::int64_t Recorder(WindowHandle, std::uint32_t message, std::uint64_t, std::int64_t)
{
    seen.push_back(message);
    seenRecord = CurrentMessage();
    seenEvent = seenRecord && seenRecord->event.present;
    return 42;
}

} // namespace

// Checks that dispatch reaches the class procedure with a pointer to the caller's own Message,
// that CurrentMessage is cleared afterwards, and that nothing reaches the procedure once the
// window is gone.
TEST(Dispatch, CallsTheClassProcedureWithTheWholeRecordAtHand)
{
    seen.clear();
    ASSERT_TRUE(RegisterWindowClass("dispatch-test", &Recorder));
    WindowHandle window = CreateWindow("dispatch-test", "Dispatch", WindowStyle::Framed, 64, 64);
    ASSERT_NE(window, nullptr);
    // WM_CREATE arrives synchronously inside CreateWindow, before any event is pumped.
    ASSERT_EQ(seen, std::vector<std::uint32_t>{WM_CREATE}); // sent while the window is made
    // Drain and clear so that only the pushed key shows up in seen.
    eventkit::DrainUntilQuiet();
    seen.clear();

    ASSERT_TRUE(eventkit::Push(Key(true, SDL_SCANCODE_SPACE, SDLK_SPACE), GetNativeWindowId(window)));
    Message message;
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(DispatchMessage(message), 42);
    EXPECT_EQ(seen, std::vector<std::uint32_t>{WM_KEYDOWN});
    // The procedure saw the very record passed to DispatchMessage, not a copy, and that record
    // still held its event.
    EXPECT_EQ(seenRecord, &message);
    EXPECT_TRUE(seenEvent);
    EXPECT_EQ(CurrentMessage(), nullptr);

    // A sent message has no event behind it, so seenEvent drops to false.
    EXPECT_EQ(SendMessage(window, WM_ACTIVATE, WA_ACTIVE, 0), 42);
    EXPECT_FALSE(seenEvent);

    DestroyWindow(window);
    seen.clear();
    // After destruction both calls return 0 without reaching Recorder, which the empty seen
    // confirms.
    EXPECT_EQ(DispatchMessage(message), 0);
    EXPECT_EQ(SendMessage(window, WM_ACTIVATE, WA_ACTIVE, 0), 0);
    EXPECT_TRUE(seen.empty());
}

// GetCursorPos gives screen coordinates, so converting back with ScreenToClient must recover the
// motion event's window-relative 25, 35.
TEST_F(MessageQueue, CursorPositionFollowsMouseEventsInScreenCoordinates)
{
    Push(Motion(25, 35));
    ASSERT_EQ(eventkit::PumpAll().size(), 1u);

    std::int32_t x = 0, y = 0;
    ASSERT_TRUE(GetCursorPos(x, y));
    ASSERT_TRUE(ScreenToClient(window, x, y));
    EXPECT_EQ(x, 25);
    EXPECT_EQ(y, 35);

    // Once the window has moved, that event's place in it says nothing of the
    // screen: the window system is asked where the pointer is.
    Push(eventkit::WindowChange(SDL_WINDOWEVENT_MOVED));
    eventkit::PumpAll();
    // Seeded with -1 so the comparison cannot pass by both sides staying at zero.
    int globalX = -1, globalY = -1;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    ASSERT_TRUE(GetCursorPos(x, y));
    EXPECT_EQ(x, globalX);
    EXPECT_EQ(y, globalY);

    DestroyWindow(window);
    // x is reset to a known value so the check below can show that a failed conversion leaves its
    // arguments alone.
    x = 25;
    EXPECT_FALSE(ScreenToClient(window, x, y));
    EXPECT_EQ(x, 25); // untouched when the conversion fails
}

// Only windows that opted in with DragAcceptFiles get drops, and one begin-files-complete sequence
// arrives as a single WM_DROPFILES whose wParam is a handle for querying the names.
TEST_F(MessageQueue, DroppedFilesArriveAsOneDropOnWindowsThatAcceptThem)
{
    // Pushes one whole drop: a begin event, one file event per name and a completion event.
    auto drop = [this](std::initializer_list<const char*> files) {
        SDL_Event event{};
        event.type = SDL_DROPBEGIN;
        Push(event);
        for (const char* file : files) {
            event = {};
            event.type = SDL_DROPFILE;
            event.drop.file = SDL_strdup(file); // the event owns its name
            Push(event);
        }
        event = {};
        event.type = SDL_DROPCOMPLETE;
        Push(event);
    };

    drop({"/tmp/a.png"});
    EXPECT_TRUE(eventkit::PumpAll().empty()); // the window does not accept files yet

    DragAcceptFiles(window, true);
    drop({"/tmp/first.png", "/tmp/second.png"});
    const std::vector<Message> messages = eventkit::PumpAll();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_DROPFILES);
    const std::uint64_t handle = messages[0].wParam;
    EXPECT_EQ(DragQueryFileCount(handle), 2u);
    EXPECT_EQ(DragQueryFile(handle, 0), "/tmp/first.png");
    EXPECT_EQ(DragQueryFile(handle, 1), "/tmp/second.png");
    // An index past the last file yields an empty string rather than failing.
    EXPECT_EQ(DragQueryFile(handle, 2), "");
    DragFinish(handle);
    // After DragFinish the handle no longer answers, so even index 0 is empty.
    EXPECT_EQ(DragQueryFile(handle, 0), "");
}
