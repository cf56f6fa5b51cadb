/*
 * Turns SDL events into message records (window, message, wParam, lParam) appended to a queue,
 * most of them carrying a byte copy of the SDL event they came from. TranslateEvent dispatches by
 * event type to one translator per kind. Most translators find the target window from the event's
 * window id and drop the event when that window is gone. Key modifiers, held mouse buttons and the
 * last known cursor position live in file-level state that events update as they pass, and they
 * feed the flags and positions of later messages. Finished file drops are kept under increasing
 * numbers until DragFinish erases them.
 */
#include "EventTranslation.h"

#include "platform/MessageIds.h"
#include "platform/VirtualKeys.h"
#include "WindowRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>

namespace platform::detail {

namespace {

// Emit memcpys a whole SDL_Event into record.event.bytes, so this check stops a larger SDL_Event
// from overflowing that buffer, at compile time.
static_assert(sizeof(SDL_Event) <= sizeof(NativeEvent::bytes), "an SDL event must fit a message record");

// Keys whose code does not depend on the keyboard layout, by position. The
// keypad is here so that it reads as the keypad whatever Num Lock says.
struct ScancodeKey {
    SDL_Scancode scancode;
    std::uint64_t code;
    // Sets KF_EXTENDED_BIT in the key message's lParam; this is how right Ctrl (VK_CONTROL,
    // extended) is told from left Ctrl.
    bool extended;
};
// VirtualKeyOf searches this table first, so a scancode listed here wins over whatever character
// the layout types. Both Shift keys give VK_SHIFT without the extended bit, while right Ctrl and
// right Alt set it.
constexpr ScancodeKey positionalKeys[] = {
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, false},       {SDL_SCANCODE_RETURN, VK_RETURN, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, true},      {SDL_SCANCODE_BACKSPACE, VK_BACK, false},
    {SDL_SCANCODE_TAB, VK_TAB, false},             {SDL_SCANCODE_SPACE, VK_SPACE, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, false},    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, false},   {SDL_SCANCODE_PAUSE, VK_PAUSE, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, true},        {SDL_SCANCODE_HOME, VK_HOME, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, true},         {SDL_SCANCODE_DELETE, VK_DELETE, true},
    {SDL_SCANCODE_END, VK_END, true},              {SDL_SCANCODE_PAGEDOWN, VK_NEXT, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, true},          {SDL_SCANCODE_LEFT, VK_LEFT, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, true},            {SDL_SCANCODE_UP, VK_UP, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, true}, {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, false}, {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, false},         {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, false},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, false},        {SDL_SCANCODE_KP_1, VK_NUMPAD1, false},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2, false},        {SDL_SCANCODE_KP_3, VK_NUMPAD3, false},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4, false},        {SDL_SCANCODE_KP_5, VK_NUMPAD5, false},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6, false},        {SDL_SCANCODE_KP_7, VK_NUMPAD7, false},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8, false},        {SDL_SCANCODE_KP_9, VK_NUMPAD9, false},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, false},       {SDL_SCANCODE_RCTRL, VK_CONTROL, true},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, false},        {SDL_SCANCODE_RSHIFT, VK_SHIFT, false},
    {SDL_SCANCODE_LALT, VK_MENU, false},           {SDL_SCANCODE_RALT, VK_MENU, true},
    {SDL_SCANCODE_LGUI, VK_LWIN, true},            {SDL_SCANCODE_RGUI, VK_RWIN, true},
    {SDL_SCANCODE_APPLICATION, VK_APPS, true},     {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, false},
};

// Punctuation follows the layout: first by the character the key types, then,
// for layouts whose character has no code of its own, by position.
struct CharacterKey {
    SDL_Keycode keycode;
    SDL_Scancode scancode;
    std::uint64_t code;
};
// VirtualKeyOf searches this table twice: by keycode before the positional fallback for letters
// and digits, and by scancode after it. For example, a key in the semicolon position that types a
// character with no entry fails the keycode pass, and the scancode pass then gives VK_OEM_1.
constexpr CharacterKey punctuationKeys[] = {
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, VK_OEM_1},     {SDLK_EQUALS, SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, SDL_SCANCODE_COMMA, VK_OEM_COMMA},         {SDLK_MINUS, SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},      {SDLK_SLASH, SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, VK_OEM_3},         {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, VK_OEM_5},     {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
};

// One row per SDL button: the MK_ flag it holds in buttonsHeld while down, and the messages sent
// for press and release.
struct MouseButton {
    Uint8 button;
    std::uint64_t mask;
    std::uint32_t down;
    std::uint32_t up;
    std::uint64_t xbutton; // the button number X-button messages carry in their high word
};
constexpr MouseButton mouseButtons[] = {
    {SDL_BUTTON_LEFT, MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, 0},
    {SDL_BUTTON_RIGHT, MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, 0},
    {SDL_BUTTON_MIDDLE, MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, 0},
    {SDL_BUTTON_X1, MK_XBUTTON1, WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON1},
    {SDL_BUTTON_X2, MK_XBUTTON2, WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON2},
};

// State followed from the events (SDL's own polled state misses injected ones).
std::uint64_t buttonsHeld = 0;
// Every key event overwrites this with its own modifier state, and only key events change it; the
// Alt and Ctrl tests and MouseKeyFlags read it.
Uint16 modifiers = KMOD_NONE;
// False until the first motion or button event, and false again after a window move or resize;
// while it is false, wheel messages carry position 0 and TrackedCursor answers false.
bool cursorKnown = false;
std::int32_t cursorX = 0, cursorY = 0;

// Files of a drop in progress, and finished drops waiting for DragFinish.
std::vector<std::string> droppingFiles;
// A drop stays here until DragFinish erases it, so a drop that is never finished keeps its list.
std::map<std::uint64_t, std::vector<std::string>> drops;
// NewDrop pre-increments this, so the first drop gets 1 and 0 never names a drop.
std::uint64_t lastDrop = 0;

// KMOD_ALT and KMOD_CTRL each cover the left and right keys, so either side counts.
bool AltHeld() { return (modifiers & KMOD_ALT) != 0; }
bool CtrlHeld() { return (modifiers & KMOD_CTRL) != 0; }

// Builds the wParam flags of a mouse message: the MK_ bits of the buttons held, plus MK_SHIFT and
// MK_CONTROL from the last key event's modifiers. For example, the left button held with Shift
// gives MK_LBUTTON | MK_SHIFT.
std::uint64_t MouseKeyFlags()
{
    return buttonsHeld | ((modifiers & KMOD_SHIFT) ? MK_SHIFT : 0) | ((modifiers & KMOD_CTRL) ? MK_CONTROL : 0);
}

// Events name their window by id; events of no window go to the program's
// window, events of a window that is gone nowhere.
NativeWindow* Target(std::uint32_t windowId)
{
    return windowId == 0 ? FirstLiveWindow() : LiveWindowById(windowId);
}

// Appends one record. When an event is given, its bytes are copied in and marked present; with a
// null event nothing is copied, as for WM_DROPFILES or for every character of a text event after
// the first.
void Emit(std::deque<Message>& out, NativeWindow* window, std::uint32_t message, std::uint64_t wParam,
          std::int64_t lParam, const SDL_Event* event)
{
    Message record;
    record.window = window;
    record.message = message;
    record.wParam = wParam;
    record.lParam = lParam;
    if (event) {
        std::memcpy(record.event.bytes.data(), event, sizeof(SDL_Event));
        record.event.present = true;
    }
    out.push_back(record);
}

// A mouse event's position is relative to the window where it stood when the
// window system saw the pointer; once the window has moved or changed size
// (SDL reports a move after a resize about the middle), that position added to
// the new origin is somewhere else. The next question asks the window system.
void ForgetCursor()
{
    cursorKnown = false;
}

// Converts a client position to screen coordinates by adding the client origin the window reports
// now. For example, origin (100, 50) and event (10, 20) give cursor (110, 70).
void FollowCursor(NativeWindow* window, int clientX, int clientY)
{
    int left = 0, top = 0;
    ClientOrigin(*window, left, top);
    cursorX = left + clientX;
    cursorY = top + clientY;
    cursorKnown = true;
}

void TranslateKey(const SDL_Event& event, std::deque<Message>& out)
{
    const SDL_KeyboardEvent& key = event.key;
    // Modifiers are stored before the window and code test, so a key for a window that is gone, or
    // a key with no code, still updates them.
    modifiers = key.keysym.mod;
    NativeWindow* window = Target(key.windowID);
    const VirtualKey virtualKey = VirtualKeyOf(key.keysym);
    if (!window || virtualKey.code == 0)
        return;

    // Alt combinations (not AltGr, which is Ctrl+Alt) and F10 are system keys.
    const bool system = virtualKey.code == VK_F10 || (AltHeld() && !CtrlHeld());
    const bool down = event.type == SDL_KEYDOWN;
    // lParam starts with a repeat count of 1, and the key-flag bits are ORed onto it.
    std::int64_t lParam = 1;
    if (virtualKey.extended)
        lParam |= KF_EXTENDED_BIT;
    if (AltHeld())
        lParam |= KF_ALTDOWN_BIT;
    // A release always sets KF_REPEAT_BIT and KF_UP_BIT; a press sets KF_REPEAT_BIT only when SDL
    // marks it as auto-repeated.
    if (!down)
        lParam |= KF_REPEAT_BIT | KF_UP_BIT;
    else if (key.repeat)
        lParam |= KF_REPEAT_BIT;
    // For example, Alt+F4 pressed gives WM_SYSKEYDOWN with wParam VK_F4 and KF_ALTDOWN_BIT set,
    // while AltGr+Q, seen as Ctrl+Alt, gives WM_KEYDOWN with 'Q'.
    const std::uint32_t message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Emit(out, window, message, virtualKey.code, lParam, &event);
}

void TranslateText(const SDL_Event& event, std::deque<Message>& out)
{
    NativeWindow* window = Target(event.text.windowID);
    if (!window)
        return;
    // UTF-32 in this machine's byte order, ending with a zero character.
    constexpr const char* utf32 = SDL_BYTEORDER == SDL_LIL_ENDIAN ? "UTF-32LE" : "UTF-32BE";
    // The length includes the terminating zero, so the converted buffer ends in a zero UTF-32
    // character, which stops the loop below; if the conversion fails, the text is dropped.
    char* converted = SDL_iconv_string(utf32, "UTF-8", event.text.text, SDL_strlen(event.text.text) + 1);
    if (!converted)
        return;
    const auto* characters = reinterpret_cast<const Uint32*>(converted);
    // Sends one message per character, with the code point in wParam; only the first message
    // carries the SDL event, so the event is seen once. For example, 'é' arrives as two UTF-8
    // bytes and gives one message with wParam 0xE9.
    const std::uint32_t message = AltHeld() && !CtrlHeld() ? WM_SYSCHAR : WM_CHAR;
    const SDL_Event* carried = &event;
    for (const Uint32* c = characters; *c != 0; ++c) {
        Emit(out, window, message, *c, 1, carried);
        carried = nullptr;
    }
    // SDL_iconv_string allocated the buffer, so SDL_free releases it.
    SDL_free(converted);
}

void TranslateMotion(const SDL_Event& event, std::deque<Message>& out)
{
    NativeWindow* window = Target(event.motion.windowID);
    if (!window)
        return;
    // The cursor is tracked before the merge below, so it always holds the newest position even
    // when the earlier move is replaced.
    FollowCursor(window, event.motion.x, event.motion.y);
    // At most one move waits, as on Windows: a move of the same window at the
    // end of the queue is replaced by the newer one in its place, so nothing
    // behind it waits longer and nothing is reordered.
    const bool merge = !out.empty() && out.back().message == WM_MOUSEMOVE && out.back().window == window;
    if (merge)
        out.pop_back();
    Emit(out, window, WM_MOUSEMOVE, MouseKeyFlags(), MakeLParam(event.motion.x, event.motion.y), &event);
}

void TranslateButton(const SDL_Event& event, std::deque<Message>& out)
{
    const SDL_MouseButtonEvent& button = event.button;
    const auto found = std::find_if(std::begin(mouseButtons), std::end(mouseButtons),
                                    [&](const MouseButton& entry) { return entry.button == button.button; });
    NativeWindow* window = Target(button.windowID);
    // A button with no table row (beyond X2) is ignored and leaves buttonsHeld unchanged.
    if (found == std::end(mouseButtons) || !window)
        return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // buttonsHeld changes before MouseKeyFlags is read, so a press reports its own button as held
    // and a release no longer does.
    buttonsHeld = down ? (buttonsHeld | found->mask) : (buttonsHeld & ~found->mask);
    FollowCursor(window, button.x, button.y);
    // Only single clicks: the window class never asks for double-click messages.
    Emit(out, window, down ? found->down : found->up, MouseKeyFlags() | (found->xbutton << 16),
         MakeLParam(button.x, button.y), &event);
}

// Computes one axis's delta: whole notches when SDL reports any, otherwise the fractional amount,
// times WHEEL_DELTA, negated when flipped, clamped to the int16 range so it fits a 16-bit word,
// then rounded. For example, whole 0 with precise 0.5 gives half a WHEEL_DELTA, and whole 2
// flipped gives −2 × WHEEL_DELTA.
int WheelNotches(Sint32 whole, float precise, bool flipped)
{
    const double notches = whole != 0 ? static_cast<double>(whole) : static_cast<double>(precise);
    const double delta = std::clamp(notches * WHEEL_DELTA * (flipped ? -1.0 : 1.0),
                                    static_cast<double>(std::numeric_limits<std::int16_t>::min()),
                                    static_cast<double>(std::numeric_limits<std::int16_t>::max()));
    return static_cast<int>(std::lround(delta));
}

void TranslateWheel(const SDL_Event& event, std::deque<Message>& out)
{
    const SDL_MouseWheelEvent& wheel = event.wheel;
    NativeWindow* window = Target(wheel.windowID);
    if (!window)
        return;
    const bool flipped = wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
    const int vertical = WheelNotches(wheel.y, wheel.preciseY, flipped);
    const int horizontal = WheelNotches(wheel.x, wheel.preciseX, flipped);
    // The position is the tracked screen cursor, not a client position, and it is 0 while the
    // cursor is unknown.
    const std::int64_t position = cursorKnown ? MakeLParam(cursorX, cursorY) : 0;
    // An axis with zero delta sends nothing, so one wheel event gives none, one or two messages,
    // and only the first carries the event.
    const SDL_Event* carried = &event;
    if (vertical != 0) {
        // The signed delta is cast to 16 bits for the high word; a delta of −1 becomes 0xFFFF
        // there, which reads back as −1 when taken as signed.
        Emit(out, window, WM_MOUSEWHEEL, MouseKeyFlags() | (std::uint64_t{static_cast<std::uint16_t>(vertical)} << 16),
             position, carried);
        carried = nullptr;
    }
    if (horizontal != 0)
        Emit(out, window, WM_MOUSEHWHEEL,
             MouseKeyFlags() | (std::uint64_t{static_cast<std::uint16_t>(horizontal)} << 16), position, carried);
}

// WM_DESTROY is sent at most once per window record, so a close request and SDL_QUIT for the same
// window do not both send it.
void SendDestroy(NativeWindow* window, std::deque<Message>& out, const SDL_Event& event)
{
    if (!window || window->destroySent)
        return;
    window->destroySent = true;
    Emit(out, window, WM_DESTROY, 0, 0, &event);
}

void TranslateWindowEvent(const SDL_Event& event, std::deque<Message>& out)
{
    const SDL_WindowEvent& change = event.window;
    NativeWindow* window = Target(change.windowID);
    if (!window)
        return;
    switch (change.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        // These events only raise the count GetExposeCount reports; no message is sent, so the
        // reader must notice the change to know a redraw is needed.
        ++window->exposures;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Emit(out, window, WM_ACTIVATE, WA_ACTIVE, 0, &event);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Emit(out, window, WM_ACTIVATE, WA_INACTIVE, 0, &event);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        Emit(out, window, WM_MOUSELEAVE, 0, 0, &event);
        break;
    // A size change counts as an exposure and sends WM_SIZE with the size SDL reports packed into
    // lParam; SIZE_RESTORED is sent whatever the window's state.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        ++window->exposures;
        ForgetCursor();
        Emit(out, window, WM_SIZE, SIZE_RESTORED, MakeLParam(change.data1, change.data2), &event);
        break;
    case SDL_WINDOWEVENT_MOVED:
        ForgetCursor();
        Emit(out, window, WM_MOVE, 0, MakeLParam(change.data1, change.data2), &event);
        break;
    // A close request becomes WM_DESTROY directly, with no WM_CLOSE before it.
    case SDL_WINDOWEVENT_CLOSE:
        SendDestroy(window, out, event);
        break;
    default:
        break;
    }
}

void TranslateDrop(const SDL_Event& event, std::deque<Message>& out)
{
    const SDL_DropEvent& drop = event.drop;
    switch (event.type) {
    case SDL_DROPBEGIN:
        // Each new drop starts with an empty list.
        droppingFiles.clear();
        break;
    case SDL_DROPFILE:
        if (drop.file)
            droppingFiles.emplace_back(drop.file);
        break;
    case SDL_DROPCOMPLETE: {
        NativeWindow* window = Target(drop.windowID);
        // A drop that ends over a window not accepting files, or that held no files (text only),
        // is discarded; otherwise its list moves into a numbered drop, and that number becomes
        // wParam.
        if (window && window->acceptsFiles && !droppingFiles.empty())
            Emit(out, window, WM_DROPFILES, NewDrop(std::move(droppingFiles)), 0, nullptr);
        // The list is cleared after the move because a moved-from vector is not guaranteed to be
        // empty.
        droppingFiles.clear();
        break;
    }
    default:
        break;
    }
    // The event owns the dropped name: free it whatever became of the drop.
    if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT)
        SDL_free(drop.file);
}

} // namespace

// Order matters: positional and function keys are matched by scancode first, then letters, digits
// and punctuation by the character typed, then the same by position. For example, a key typing 'a'
// gives 'A' wherever it sits, while a key typing a character with no entry, in the Q position,
// falls back to 'Q'.
VirtualKey VirtualKeyOf(const SDL_Keysym& key)
{
    for (const ScancodeKey& entry : positionalKeys)
        if (entry.scancode == key.scancode)
            return {entry.code, entry.extended};
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12)
        return {VK_F1 + (key.scancode - SDL_SCANCODE_F1), false};
    // F13 to F24 continue the run after F12, starting 12 codes past VK_F1.
    if (key.scancode >= SDL_SCANCODE_F13 && key.scancode <= SDL_SCANCODE_F24)
        return {VK_F1 + 12 + (key.scancode - SDL_SCANCODE_F13), false};

    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        return {static_cast<std::uint64_t>('A' + (key.sym - SDLK_a)), false};
    // The digit keycodes are the ASCII digits, which are also the key codes for 0–9.
    if (key.sym >= SDLK_0 && key.sym <= SDLK_9)
        return {static_cast<std::uint64_t>(key.sym), false};
    for (const CharacterKey& entry : punctuationKeys)
        if (entry.keycode == key.sym)
            return {entry.code, false};

    // Layouts whose key types something else: fall back to the key's position.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        return {static_cast<std::uint64_t>('A' + (key.scancode - SDL_SCANCODE_A)), false};
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
        return {static_cast<std::uint64_t>('1' + (key.scancode - SDL_SCANCODE_1)), false};
    if (key.scancode == SDL_SCANCODE_0)
        return {'0', false};
    for (const CharacterKey& entry : punctuationKeys)
        if (entry.scancode == key.scancode)
            return {entry.code, false};
    // No match: TranslateKey sends nothing for a key whose code is 0.
    return {};
}

void TranslateEvent(const SDL_Event& event, std::deque<Message>& out)
{
    // Event kinds not listed produce no message.
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event, out);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event, out);
        break;
    case SDL_MOUSEMOTION:
        TranslateMotion(event, out);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event, out);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event, out);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event, out);
        break;
    case SDL_QUIT:
        // The last window was closed or the program was interrupted: the
        // program's window goes the way of its close button.
        SendDestroy(FirstLiveWindow(), out, event);
        break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
        TranslateDrop(event, out);
        break;
    default:
        break;
    }
}

// Gives the screen position from the last motion or button event. It answers false, leaving x and
// y untouched, before any such event and after a window move or resize.
bool TrackedCursor(std::int32_t& x, std::int32_t& y)
{
    if (!cursorKnown)
        return false;
    x = cursorX;
    y = cursorY;
    return true;
}

// Takes ownership of the list; the number it returns is the key FindDrop and EraseDrop expect.
std::uint64_t NewDrop(std::vector<std::string> files)
{
    drops.emplace(++lastDrop, std::move(files));
    return lastDrop;
}

// The pointer stays valid until that number is erased, because std::map keeps elements in place
// across other inserts and erases.
const std::vector<std::string>* FindDrop(std::uint64_t drop)
{
    const auto found = drops.find(drop);
    return found == drops.end() ? nullptr : &found->second;
}

// Erasing an unknown or already finished number does nothing.
void EraseDrop(std::uint64_t drop)
{
    drops.erase(drop);
}

} // namespace platform::detail
