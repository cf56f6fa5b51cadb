#pragma once
// Top-level windows, shaped as the engine's window code expects them: a window
// belongs to a named class whose window procedure receives its messages, has an
// outer rectangle (frame included) and a client rectangle, a framed or
// borderless style, and named properties. Handles of destroyed windows stay
// safe to pass: every call checks them first and does nothing.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct NativeWindow;
using WindowHandle = NativeWindow*;

// A window procedure: (window, message, wParam, lParam) -> result.
using WindowProc = std::int64_t (*)(WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                                    std::int64_t lParam);

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class WindowStyle {
    Framed,     // caption, borders, resizable
    Borderless, // nothing but the client area (full screen)
};

// Registers (or re-registers) a window class: windows created with the name
// send their messages to the procedure. False for an empty name or no procedure.
bool RegisterWindowClass(const std::string& className, WindowProc procedure);

// Creates a hidden window of the class whose client area is clientWidth x
// clientHeight, centred on the primary screen, able to take an OpenGL 3.3 core
// context (RGBA, 24 depth bits, double-buffered). The class's procedure gets
// WM_CREATE before this returns. Null when the class is unknown or no window
// can be made (no display): the reason is printed on standard output.
WindowHandle CreateWindow(const std::string& className, const std::string& title, WindowStyle style,
                          std::int32_t clientWidth, std::int32_t clientHeight);

// Destroys the window; its pending messages are dropped. Quiet on dead handles.
void DestroyWindow(WindowHandle window);

// True while the handle names a window that has not been destroyed.
bool IsWindow(WindowHandle window);

void ShowWindow(WindowHandle window, bool visible);
bool IsWindowVisible(WindowHandle window);

// How many times the window system may have lost what the window showed (it was
// exposed, shown, restored or resized) as the message pump has seen so far: a
// change means the next frame must be drawn whatever it holds. 0 for a dead handle.
std::uint64_t GetExposeCount(WindowHandle window);

// The style the window has when it is not in full screen; a window in full
// screen takes it on leaving, and reads as borderless meanwhile.
void SetWindowStyle(WindowHandle window, WindowStyle style);
WindowStyle GetWindowStyle(WindowHandle window);

// Full screen: the window covers the primary screen without a frame, at the
// display mode the desktop has (the mode itself is never changed). A window
// manager is asked to do it, and so knows the window for one in full screen
// (_NET_WM_STATE_FULLSCREEN); on an X display without one the window is placed
// over the screen by hand. Leaving gives the window back its style and the
// rectangle it had before. Returns once the window manager has done it (or
// after two seconds without its answer). Nothing happens when the window is in
// that state already.
void SetFullscreen(WindowHandle window, bool on);
bool IsFullscreen(WindowHandle window);

// Moves and sizes the window by its outer rectangle (frame included), in
// screen pixels, and returns once the window is there (a window manager
// grants it in its own time; after two seconds without it, it returns all the
// same). A framed window never grows beyond the usable area of its screen: a
// larger one is made that area's size and placed inside it (one line on
// standard output says so). A window in full screen stays as it is.
void SetWindowPos(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

// The outer rectangle in screen coordinates, as the window system has it now;
// false (and an empty rectangle) for a dead handle.
bool GetWindowRect(WindowHandle window, Rect& rect);

// The client rectangle: left and top are 0, right and bottom the client size.
bool GetClientRect(WindowHandle window, Rect& rect);

// The outer rectangle a window of this style would need around the client
// rectangle, with the frame sizes the window reports now.
Rect AdjustWindowRect(WindowHandle window, Rect client, WindowStyle style);

void SetWindowTitle(WindowHandle window, const std::string& title);
std::string GetWindowTitle(WindowHandle window);

// Width and height of the primary screen in pixels; 0 x 0 with no display.
std::int32_t GetScreenWidth();
std::int32_t GetScreenHeight();

// Named properties of a window; none is ever removed. GetProp gives null for a
// property never set or a dead handle.
void SetProp(WindowHandle window, std::string_view name, void* value);
void* GetProp(WindowHandle window, std::string_view name);

// Windows accepting dropped files get WM_DROPFILES (DragQueryFile, Drop.h).
void DragAcceptFiles(WindowHandle window, bool accept);

// Shows or hides the system cursor over the program's windows.
void ShowCursor(bool visible);

// The id the window system gives the window, as found in its input events.
std::uint32_t GetNativeWindowId(WindowHandle window);

} // namespace platform
