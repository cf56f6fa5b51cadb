#include "kv/app/Input.h"

#include "platform/MessageIds.h"
#include "platform/Messages.h"

#include <algorithm>

namespace KV {

namespace {

std::vector<std::uint64_t> pressedKeys;
std::vector<KeyCallback> keyCallbacks;

struct MouseRecord {
    platform::WindowHandle window = nullptr;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int16_t wheel = 0;
    std::uint64_t buttons = 0;
    // Of `buttons`, those already down when the world was last cleared.
    std::uint64_t heldOver = 0;
};
MouseRecord mouse;

// Every button change goes through here: a held-over button that is up now
// has been released, and its next press is a press of the scene it is made in.
void ReplaceButtons(std::uint64_t buttons)
{
    mouse.buttons = buttons;
    mouse.heldOver &= buttons;
}

bool IsButtonMessage(std::uint32_t message)
{
    using namespace platform;
    static constexpr std::uint32_t buttonMessages[] = {
        WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK,
        WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDBLCLK,
    };
    return std::find(std::begin(buttonMessages), std::end(buttonMessages), message) != std::end(buttonMessages);
}

} // namespace

KeyboardState::KeyboardState(std::vector<std::uint64_t> keysDown) : keys(std::move(keysDown)) {}

bool KeyboardState::IsKeyDown(std::uint64_t key) const
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool KeyboardState::IsKeyUp(std::uint64_t key) const
{
    return !IsKeyDown(key);
}

void KeyboardHook(platform::WindowHandle, std::uint32_t message, std::uint64_t wParam, std::int64_t)
{
    if (message == platform::WM_KEYDOWN) {
        // Repeats call the callbacks again but add nothing.
        InvokeKeyCallbacks(wParam);
        PressKey(wParam);
    } else if (message == platform::WM_KEYUP) {
        ReleaseKey(wParam);
    }
}

KeyboardState GetKeyboardSnapshot()
{
    return KeyboardState(pressedKeys);
}

void PressKey(std::uint64_t key)
{
    if (std::find(pressedKeys.begin(), pressedKeys.end(), key) == pressedKeys.end())
        pressedKeys.push_back(key);
}

void ReleaseKey(std::uint64_t key)
{
    const auto found = std::find(pressedKeys.begin(), pressedKeys.end(), key);
    if (found != pressedKeys.end())
        pressedKeys.erase(found);
}

void AddKeyCallback(KeyCallback callback)
{
    if (std::find(keyCallbacks.begin(), keyCallbacks.end(), callback) == keyCallbacks.end())
        keyCallbacks.push_back(callback);
}

void RemoveKeyCallback(KeyCallback callback)
{
    const auto found = std::find(keyCallbacks.begin(), keyCallbacks.end(), callback);
    if (found != keyCallbacks.end())
        keyCallbacks.erase(found);
}

void ClearKeyCallbacks()
{
    keyCallbacks.clear();
}

void InvokeKeyCallbacks(std::uint64_t key)
{
    // By index and by copy, the length read again each time: callbacks added
    // meanwhile run too. Carry on after wherever the callback just called
    // stands now, so that one removing itself does not make the next one miss.
    for (std::size_t i = 0; i < keyCallbacks.size();) {
        const KeyCallback callback = keyCallbacks[i];
        callback(key);
        const auto now = std::find(keyCallbacks.begin(), keyCallbacks.end(), callback);
        if (now != keyCallbacks.end())
            i = static_cast<std::size_t>(now - keyCallbacks.begin()) + 1;
    }
}

void MouseHook(platform::WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t)
{
    switch (message) {
    case platform::WM_CREATE:
        mouse.window = window;
        break;
    case platform::WM_MOUSEMOVE:
        // The position now, not the one the message was queued with.
        ReadMousePosition(window);
        break;
    case platform::WM_MOVE:
    case platform::WM_SIZE:
        ReadMousePosition(window);
        break;
    case platform::WM_ACTIVATE:
        if (wParam != platform::WA_INACTIVE)
            ReadMousePosition(window);
        break;
    case platform::WM_MOUSEWHEEL:
        mouse.wheel = platform::WheelDelta(wParam);
        break;
    case platform::WM_MOUSELEAVE:
        ReplaceButtons(0);
        break;
    default:
        if (IsButtonMessage(message))
            ReplaceButtons(wParam);
        break;
    }
}

void ReadMousePosition(platform::WindowHandle window)
{
    std::int32_t x = 0, y = 0;
    if (platform::GetCursorPos(x, y) && platform::ScreenToClient(window, x, y)) {
        mouse.x = x;
        mouse.y = y;
    }
}

MouseState GetMouseSnapshot()
{
    return MouseState{mouse.x, mouse.y, mouse.wheel, mouse.buttons & ~mouse.heldOver};
}

void HoldOverPressedButtons()
{
    // The buttons alone: the key flags that come with them (Shift, Ctrl) are
    // no press.
    using namespace platform;
    constexpr std::uint64_t buttons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2;
    mouse.heldOver = mouse.buttons & buttons;
}

namespace {
// The engine's lower layers (widgets, picking) read the mouse through this.
[[maybe_unused]] const bool mouseReaderInstalled = (SetMouseReader(&GetMouseSnapshot), true);
} // namespace

platform::WindowHandle GetMouseWindow()
{
    return mouse.window;
}

void SetMouseWindow(platform::WindowHandle window)
{
    mouse.window = window;
}

void SetMouseButtons(std::uint64_t buttons)
{
    ReplaceButtons(buttons);
}

void SetMouseWheel(std::int16_t wheel)
{
    mouse.wheel = wheel;
}

void SetMousePosition(std::int32_t x, std::int32_t y)
{
    mouse.x = x;
    mouse.y = y;
}

} // namespace KV
