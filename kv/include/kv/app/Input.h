#pragma once
// Keyboard and mouse state, kept up to date by two message hooks of the window
// and read by systems through snapshots. The state holds levels only (what is
// down now); a system wanting edges compares its previous snapshot with the
// current one.

#include "kv/core/MouseState.h"
#include "platform/Window.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace KV {

// --- keyboard --------------------------------------------------------------

// A copy of the keys down, in the order they went down.
class KeyboardState {
public:
    KeyboardState() = default;
    explicit KeyboardState(std::vector<std::uint64_t> keys);

    bool IsKeyDown(std::uint64_t key) const;
    bool IsKeyUp(std::uint64_t key) const;
    // The keys in the order they went down; a temporary state hands its list over.
    const std::vector<std::uint64_t>& GetKeys() const& { return keys; }
    std::vector<std::uint64_t> GetKeys() && { return std::move(keys); }

private:
    std::vector<std::uint64_t> keys;
};

using KeyCallback = void (*)(std::uint64_t key);

// WM_KEYDOWN calls every key callback and adds the key (once); WM_KEYUP removes
// it. System keys (Alt combinations, F10) are not looked at.
void KeyboardHook(platform::WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);

KeyboardState GetKeyboardSnapshot();

// Adds the key unless it is down already; calls no callback.
void PressKey(std::uint64_t key);
// Removes the key if it is down; the others keep their order.
void ReleaseKey(std::uint64_t key);

// Adds the callback unless it is registered already.
void AddKeyCallback(KeyCallback callback);
void RemoveKeyCallback(KeyCallback callback);
void ClearKeyCallbacks();
void InvokeKeyCallbacks(std::uint64_t key);

// --- mouse -----------------------------------------------------------------

// WM_MOUSEMOVE reads the cursor position into client coordinates, button
// messages replace the buttons with their wParam (and end the hold-over of
// those no longer down), WM_MOUSEWHEEL replaces the wheel delta, WM_MOUSELEAVE
// clears the buttons, WM_CREATE stores the window.
// A window that moves, changes size or gains focus reads the position again:
// the pointer has not moved, but its place in the window has.
void MouseHook(platform::WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);

// What every system reads: the state above, less the buttons held over from
// an earlier scene (see HoldOverPressedButtons).
MouseState GetMouseSnapshot();

// A press belongs to the scene in which it began. Called when the world is
// cleared for another scene: the buttons down now are held over, and the
// snapshot reports them up until a button message (or SetMouseButtons) says
// they went up. No system of the next scene, each comparing the snapshot with
// its previous one, sees a fresh press in them nor their release; a press made
// after that is seen as usual.
void HoldOverPressedButtons();

// Reads where the pointer is now, in the window's client coordinates, as a
// move would: the position is right from the first frame, before any move.
void ReadMousePosition(platform::WindowHandle window);

platform::WindowHandle GetMouseWindow();
void SetMouseWindow(platform::WindowHandle window);
// As a button message would: a held-over button that is not in `buttons` is
// released.
void SetMouseButtons(std::uint64_t buttons);
// The main loop sets the wheel back to 0 at the end of every pass.
void SetMouseWheel(std::int16_t wheel);
void SetMousePosition(std::int32_t x, std::int32_t y);

} // namespace KV
