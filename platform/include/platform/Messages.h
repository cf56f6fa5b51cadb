#pragma once
// The message queue: input and window events arrive as message records
// (window, message, wParam, lParam) with the numbers of MessageIds.h and the
// codes of VirtualKeys.h. The pump never blocks and hands over at most one
// message per call; DispatchMessage passes it to the window's procedure.
//
// Translation of the window system's events:
//  - keys: WM_KEYDOWN / WM_KEYUP; while Alt is held (without Ctrl), and for F10
//    always, WM_SYSKEYDOWN / WM_SYSKEYUP instead; held keys repeat WM_KEYDOWN
//    with the previous-state bit set;
//  - typed text: one WM_CHAR per character (WM_SYSCHAR while Alt is held);
//  - mouse: WM_MOUSEMOVE (at most one waits: a newer move of the same window
//    replaces a move at the end of the queue, in its place), button down/up with the MK_ masks of the buttons held
//    after the change plus Shift and Ctrl, WM_MOUSEWHEEL / WM_MOUSEHWHEEL with
//    +-120 per notch (positive away from the user / to the right),
//    WM_MOUSELEAVE when the pointer leaves the window;
//  - focus gained / lost: WM_ACTIVATE with WA_ACTIVE / WA_INACTIVE;
//  - moved / resized: WM_MOVE / WM_SIZE;
//  - the close button (or an interrupt signal): WM_DESTROY, once per window;
//    the window procedure answers it with PostQuitMessage, so WM_QUIT follows.
// Button and modifier state is followed from the events themselves.

#include "platform/Window.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

// The window-system event a message was made from, kept opaque so that code
// above the platform layer never sees its type. Only the ImGui back-end
// (ImGuiBackend.h) looks inside.
struct NativeEvent {
    alignas(8) std::array<std::byte, 64> bytes{};
    bool present = false;
};

struct Message {
    WindowHandle window = nullptr; // null for WM_QUIT
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    // When one event gives several messages (typed text), only the first
    // carries it, so that nothing reads the event twice.
    NativeEvent event;
};

// Removes the next message from the queue into `message` and returns true, or
// returns false at once when there is none.
bool PeekMessage(Message& message);

// Waits until a message can be had or the time is up, whichever comes first,
// and takes nothing from the queue. Returns at once when a message is waiting.
void WaitForMessage(int milliseconds);

// Calls the procedure of the message's window with it and returns its result;
// 0 when the window is gone (and for WM_QUIT, which has no window).
std::int64_t DispatchMessage(const Message& message);

// Calls the window's procedure at once (no queue, no native event).
std::int64_t SendMessage(WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);

// Appends a message to the queue.
void PostMessage(WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);

// Appends WM_QUIT with the exit code as wParam.
void PostQuitMessage(int exitCode);

// What a window procedure returns for messages it leaves to the system.
std::int64_t DefWindowProc(WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);

// The message being dispatched (DispatchMessage or SendMessage) at this moment,
// or null. Message hooks see only the four arguments; this gives them the whole
// record, e.g. to hand it to the ImGui back-end.
const Message* CurrentMessage();

// The cursor position in screen coordinates as of the last mouse event; false
// when no position is known.
bool GetCursorPos(std::int32_t& x, std::int32_t& y);

// Converts screen coordinates to the window's client coordinates; false (and
// the point unchanged) for a dead handle.
bool ScreenToClient(WindowHandle window, std::int32_t& x, std::int32_t& y);

} // namespace platform
