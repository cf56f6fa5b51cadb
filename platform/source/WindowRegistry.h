#pragma once
// What the layer keeps per window, shared by its source files only.

#include "platform/Window.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace platform {

struct NativeWindow {
    SDL_Window* sdl = nullptr;
    std::uint32_t id = 0;
    WindowProc procedure = nullptr;
    WindowStyle style = WindowStyle::Framed;
    std::map<std::string, void*, std::less<>> properties;
    bool alive = true;
    bool acceptsFiles = false;
    bool destroySent = false; // WM_DESTROY is delivered once per window
    std::uint64_t exposures = 0; // see GetExposeCount
    // Frame sizes seen the last time the window was framed, for AdjustWindowRect.
    int frameTop = 0, frameLeft = 0, frameBottom = 0, frameRight = 0;
    bool fullscreen = false;
    // Full screen made by the layer itself, where no window manager would do
    // it: the client rectangle the window had before, which leaving restores.
    bool fullscreenByHand = false;
    SDL_Rect windowedClient{};
};

namespace detail {

// Starts SDL's video subsystem once; false (with one line on standard output)
// when no display is usable.
bool EnsureVideo();

// The window behind a handle while it is alive, else null.
NativeWindow* LiveWindow(WindowHandle window);

// Where the window's client area starts on the screen as the window system
// has it now: SDL's own record of the position lags behind a move it has not
// yet heard back about (or was told of in stale events), which would put the
// pointer in the wrong place of the window.
void ClientOrigin(NativeWindow& window, int& x, int& y);

// The live window with this SDL window id, else null.
NativeWindow* LiveWindowById(std::uint32_t id);

// The oldest live window, else null: the target of events that name no window.
NativeWindow* FirstLiveWindow();

// Drops the queued messages of a window that is being destroyed.
void ForgetMessagesOf(WindowHandle window);

} // namespace detail
} // namespace platform
