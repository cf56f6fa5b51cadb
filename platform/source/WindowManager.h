#pragma once
// What the window manager of an X display says about a window, read from the
// X server at the moment of asking (one round trip each). SDL hears of the
// same things only as its event loop gets to them, which may be later than a
// caller needs them: a frame SDL has not yet heard of would be counted as none.

#include "WindowRegistry.h"

#include <functional>
#include <initializer_list>

namespace platform::detail {

// The window manager's decoration around a window's client area, in pixels.
struct Frame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The frame the window manager announces for the window (_NET_FRAME_EXTENTS);
// false when the window is not an X window or no window manager announces one.
bool AnnouncedFrame(NativeWindow& window, Frame& frame);

// Whether the window's display is X with a running window manager that lists
// every one of the names among what it supports (_NET_SUPPORTED): say
// "_NET_WM_STATE_FULLSCREEN" for one that puts a window in full screen when
// asked, "_NET_FRAME_EXTENTS" for one that announces its frames.
bool WindowManagerSupports(NativeWindow& window, std::initializer_list<const char*> names);

// Whether the window is on the screen (it and every window holding it mapped).
bool Viewable(NativeWindow& window);

// Whether the window manager holds the window in full screen now (its
// _NET_WM_STATE carries _NET_WM_STATE_FULLSCREEN).
bool ShownFullScreen(NativeWindow& window);

// The client area on the screen as the X server has it now; false when the
// window is not an X window.
bool ClientAreaOnServer(NativeWindow& window, int& x, int& y, int& width, int& height);

// A window manager answers a request of the window in its own time: waits,
// checking after each round trip to the X server, until the condition holds or
// two seconds have passed. The condition's last answer.
bool WaitForWindowManager(NativeWindow& window, const std::function<bool()>& condition);

} // namespace platform::detail
