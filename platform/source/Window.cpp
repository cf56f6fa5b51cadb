#include "platform/Window.h"

#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "WindowManager.h"
#include "WindowRegistry.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

namespace {

using detail::Frame;

std::map<std::string, WindowProc, std::less<>> windowClasses;

// Every window ever made stays here (dead ones without their SDL window), so a
// stale handle never points at freed memory nor at a newer window.
std::vector<std::unique_ptr<NativeWindow>> windows;

// The frame around the client area. Borderless windows, and windows in full
// screen, have none; a framed window has what the window manager draws
// (nothing without one), as the window manager says it now: SDL's own
// figure is what it last heard, none for a while after the window was shown
// or left full screen.
Frame FrameOf(NativeWindow& window)
{
    if (window.fullscreen || window.style == WindowStyle::Borderless)
        return {};
    Frame frame;
    if (!detail::AnnouncedFrame(window, frame) &&
        SDL_GetWindowBordersSize(window.sdl, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        frame = {};
    window.frameTop = frame.top;
    window.frameLeft = frame.left;
    window.frameBottom = frame.bottom;
    window.frameRight = frame.right;
    return frame;
}

// The client area on the screen: as the X server has it now (SDL's record
// follows a window manager's moves only as its events are read), or SDL's
// record elsewhere.
SDL_Rect ClientArea(NativeWindow& window)
{
    SDL_Rect area{};
    if (!detail::ClientAreaOnServer(window, area.x, area.y, area.w, area.h)) {
        SDL_GetWindowPosition(window.sdl, &area.x, &area.y);
        SDL_GetWindowSize(window.sdl, &area.w, &area.h);
    }
    return area;
}

// A framed window has the window manager's decoration and can be resized;
// a borderless one neither.
void Decorate(NativeWindow& window, bool framed)
{
    SDL_SetWindowBordered(window.sdl, framed ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(window.sdl, framed ? SDL_TRUE : SDL_FALSE);
}

// The decoration and resizing of the window's style.
void ApplyStyle(NativeWindow& window)
{
    Decorate(window, window.style == WindowStyle::Framed);
}

// Whether a window manager runs that puts the window in full screen when asked.
bool TakesFullScreen(NativeWindow& window)
{
    return detail::WindowManagerSupports(window, {"_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"});
}

SDL_Rect PrimaryScreen()
{
    SDL_DisplayMode mode{};
    if (!detail::EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return {};
    return {0, 0, mode.w, mode.h};
}

void RequestGLPixelFormat()
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24); // Mesa offers no 32-bit depth
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

} // namespace

namespace detail {

bool EnsureVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // A click that brings the window to the front is a click in it too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return true;
    std::cout << "No display usable: " << SDL_GetError() << std::endl;
    return false;
}

NativeWindow* LiveWindow(WindowHandle window)
{
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [window](const auto& entry) { return entry.get() == window; });
    return found != windows.end() && (*found)->alive ? found->get() : nullptr;
}

NativeWindow* LiveWindowById(std::uint32_t id)
{
    for (const auto& window : windows)
        if (window->alive && window->id == id)
            return window.get();
    return nullptr;
}

NativeWindow* FirstLiveWindow()
{
    for (const auto& window : windows)
        if (window->alive)
            return window.get();
    return nullptr;
}

} // namespace detail

bool RegisterWindowClass(const std::string& className, WindowProc procedure)
{
    if (className.empty() || !procedure)
        return false;
    windowClasses[className] = procedure;
    return true;
}

WindowHandle CreateWindow(const std::string& className, const std::string& title, WindowStyle style,
                          std::int32_t clientWidth, std::int32_t clientHeight)
{
    const auto windowClass = windowClasses.find(className);
    if (windowClass == windowClasses.end()) {
        std::cout << "No window class \"" << className << "\" is registered." << std::endl;
        return nullptr;
    }
    if (!detail::EnsureVideo())
        return nullptr;

    RequestGLPixelFormat();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    flags |= style == WindowStyle::Borderless ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE;
    SDL_Window* sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(1, clientWidth), std::max(1, clientHeight), flags);
    if (!sdl) {
        std::cout << "Cannot create a window: " << SDL_GetError() << std::endl;
        return nullptr;
    }

    auto window = std::make_unique<NativeWindow>();
    window->sdl = sdl;
    window->id = SDL_GetWindowID(sdl);
    window->procedure = windowClass->second;
    window->style = style;
    WindowHandle handle = window.get();
    windows.push_back(std::move(window));
    SendMessage(handle, WM_CREATE, 0, 0);
    return handle;
}

void DestroyWindow(WindowHandle handle)
{
    NativeWindow* window = detail::LiveWindow(handle);
    if (!window)
        return;
    window->alive = false;
    window->properties.clear();
    SDL_DestroyWindow(window->sdl);
    window->sdl = nullptr;
    detail::ForgetMessagesOf(handle);
}

bool IsWindow(WindowHandle window)
{
    return detail::LiveWindow(window) != nullptr;
}

void ShowWindow(WindowHandle handle, bool visible)
{
    NativeWindow* window = detail::LiveWindow(handle);
    if (!window)
        return;
    if (!visible) {
        SDL_HideWindow(window->sdl);
        return;
    }
    const bool shown = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
    SDL_ShowWindow(window->sdl);
    // SDL returns once the window itself is mapped, which a window manager
    // may do before it has put its frame around it and said how large that
    // is: the frame counts in every rectangle read or asked for from now on.
    if (!shown && detail::WindowManagerSupports(*window, {"_NET_FRAME_EXTENTS"}))
        detail::WaitForWindowManager(*window, [window] {
            Frame frame;
            return detail::Viewable(*window) && detail::AnnouncedFrame(*window, frame);
        });
}

std::uint64_t GetExposeCount(WindowHandle handle)
{
    NativeWindow* window = detail::LiveWindow(handle);
    return window ? window->exposures : 0;
}

bool IsWindowVisible(WindowHandle handle)
{
    NativeWindow* window = detail::LiveWindow(handle);
    return window && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
}

void SetWindowStyle(WindowHandle handle, WindowStyle style)
{
    NativeWindow* window = detail::LiveWindow(handle);
    if (!window)
        return;
    window->style = style;
    // A window in full screen takes its style when it leaves.
    if (!window->fullscreen)
        ApplyStyle(*window);
}

WindowStyle GetWindowStyle(WindowHandle handle)
{
    NativeWindow* window = detail::LiveWindow(handle);
    if (!window)
        return WindowStyle::Framed;
    return window->fullscreen ? WindowStyle::Borderless : window->style;
}

void SetFullscreen(WindowHandle handle, bool on)
{
    NativeWindow* window = detail::LiveWindow(handle);
    if (!window || window->fullscreen == on)
        return;
    if (on) {
        // SDL asks the window manager, which then knows the window for one in
        // full screen (no frame, above the panels, its place kept for the way
        // back). On an X display without one nobody would act on the request:
        // the window is placed over the screen here.
        const char* driver = SDL_GetCurrentVideoDriver();
        window->fullscreenByHand =
            driver && std::string_view(driver) == "x11" && !TakesFullScreen(*window);
        if (window->fullscreenByHand) {
            window->windowedClient = ClientArea(*window);
            window->fullscreen = true;
            Decorate(*window, false);
            const SDL_Rect screen = PrimaryScreen();
            SDL_SetWindowPosition(window->sdl, screen.x, screen.y);
            SDL_SetWindowSize(window->sdl, std::max(1, screen.w), std::max(1, screen.h));
            return;
        }
        FrameOf(*window); // the frame to wait for on the way back
        if (SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            std::cout << "Window: cannot switch to full screen: " << SDL_GetError() << std::endl;
            return;
        }
        window->fullscreen = true;
    } else {
        window->fullscreen = false;
        if (window->fullscreenByHand) {
            ApplyStyle(*window);
            const SDL_Rect& client = window->windowedClient;
            SDL_SetWindowPosition(window->sdl, client.x, client.y);
            SDL_SetWindowSize(window->sdl, std::max(1, client.w), std::max(1, client.h));
            return;
        }
        SDL_SetWindowFullscreen(window->sdl, 0);
        ApplyStyle(*window);
    }
    // Done once the window manager has done it: it says so in the window's
    // state, and on the way back it has framed the window again (the state
    // may come first). What the caller reads or asks of the window next is
    // measured against that frame.
    const bool framedBefore = window->style == WindowStyle::Framed &&
                              (window->frameTop | window->frameLeft | window->frameBottom | window->frameRight) != 0;
    if (TakesFullScreen(*window))
        detail::WaitForWindowManager(*window, [window, on, framedBefore] {
            Frame frame;
            const bool framed = detail::AnnouncedFrame(*window, frame) &&
                                (frame.top | frame.left | frame.bottom | frame.right) != 0;
            return detail::ShownFullScreen(*window) == on && (on || !framedBefore || framed);
        });
}

bool IsFullscreen(WindowHandle handle)
{
    NativeWindow* window = detail::LiveWindow(handle);
    return window && window->fullscreen;
}

void SetWindowPos(WindowHandle handle, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    NativeWindow* window = detail::LiveWindow(handle);
    // A window in full screen covers the screen until it leaves.
    if (!window || window->fullscreen)
        return;
    const Frame frame = FrameOf(*window);
    // A framed window larger than the screen's usable area (a config.ini
    // asking for 16384 x 16384) could be neither seen nor moved: it is made
    // as large as that area and placed inside it.
    SDL_Rect usable{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window->sdl));
    if (window->style == WindowStyle::Framed && SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 &&
        usable.h > 0 && (width > usable.w || height > usable.h)) {
        std::cout << "Window: " << width << " x " << height << " does not fit the screen's usable " << usable.w
                  << " x " << usable.h << "; it is made to fit" << std::endl;
        width = std::min(width, usable.w);
        height = std::min(height, usable.h);
        x = std::clamp(x, usable.x, usable.x + usable.w - width);
        y = std::clamp(y, usable.y, usable.y + usable.h - height);
    }
    const SDL_Rect client{x + frame.left, y + frame.top, std::max(1, width - frame.left - frame.right),
                          std::max(1, height - frame.top - frame.bottom)};
    // SDL takes a position of the client area and moves the window by the
    // frame it has heard of so far, and the window manager then puts its
    // frame's corner there: asked in SDL's own terms, the corner lands at
    // (x, y) whether SDL has heard of the frame yet or not.
    Frame heard;
    if (SDL_GetWindowBordersSize(window->sdl, &heard.top, &heard.left, &heard.bottom, &heard.right) != 0)
        heard = {};
    SDL_SetWindowPosition(window->sdl, x + heard.left, y + heard.top);
    SDL_SetWindowSize(window->sdl, client.w, client.h);
    // A window manager grants the move in its own time; what is read next is
    // the new rectangle.
    detail::WaitForWindowManager(*window, [window, client] {
        const SDL_Rect now = ClientArea(*window);
        return now.x == client.x && now.y == client.y && now.w == client.w && now.h == client.h;
    });
}

bool GetWindowRect(WindowHandle handle, Rect& rect)
{
    rect = {};
    NativeWindow* window = detail::LiveWindow(handle);
    if (!window)
        return false;
    const Frame frame = FrameOf(*window);
    const SDL_Rect client = ClientArea(*window);
    rect = {client.x - frame.left, client.y - frame.top, client.x + client.w + frame.right,
            client.y + client.h + frame.bottom};
    return true;
}

bool GetClientRect(WindowHandle handle, Rect& rect)
{
    rect = {};
    NativeWindow* window = detail::LiveWindow(handle);
    if (!window)
        return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    rect = {0, 0, width, height};
    return true;
}

Rect AdjustWindowRect(WindowHandle handle, Rect client, WindowStyle style)
{
    NativeWindow* window = detail::LiveWindow(handle);
    if (!window || style == WindowStyle::Borderless)
        return client;
    if (window->style == WindowStyle::Framed)
        FrameOf(*window);
    return {client.left - window->frameLeft, client.top - window->frameTop, client.right + window->frameRight,
            client.bottom + window->frameBottom};
}

void SetWindowTitle(WindowHandle handle, const std::string& title)
{
    if (NativeWindow* window = detail::LiveWindow(handle))
        SDL_SetWindowTitle(window->sdl, title.c_str());
}

std::string GetWindowTitle(WindowHandle handle)
{
    NativeWindow* window = detail::LiveWindow(handle);
    return window ? std::string(SDL_GetWindowTitle(window->sdl)) : std::string();
}

std::int32_t GetScreenWidth()
{
    return PrimaryScreen().w;
}

std::int32_t GetScreenHeight()
{
    return PrimaryScreen().h;
}

void SetProp(WindowHandle handle, std::string_view name, void* value)
{
    if (NativeWindow* window = detail::LiveWindow(handle))
        window->properties.insert_or_assign(std::string(name), value);
}

void* GetProp(WindowHandle handle, std::string_view name)
{
    NativeWindow* window = detail::LiveWindow(handle);
    if (!window)
        return nullptr;
    const auto found = window->properties.find(name);
    return found == window->properties.end() ? nullptr : found->second;
}

void DragAcceptFiles(WindowHandle handle, bool accept)
{
    if (NativeWindow* window = detail::LiveWindow(handle))
        window->acceptsFiles = accept;
}

void ShowCursor(bool visible)
{
    if (detail::EnsureVideo())
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

std::uint32_t GetNativeWindowId(WindowHandle handle)
{
    NativeWindow* window = detail::LiveWindow(handle);
    return window ? window->id : 0;
}

} // namespace platform
