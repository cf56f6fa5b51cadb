#include "platform/Window.h"

#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "WindowRegistry.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

namespace platform {

namespace {

std::map<std::string, WindowProc, std::less<>> windowClasses;

// Every window ever made stays here (dead ones without their SDL window), so a
// stale handle never points at freed memory nor at a newer window.
std::vector<std::unique_ptr<NativeWindow>> windows;

struct Frame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The frame around the client area. Borderless windows have none; a framed
// window reports what the window manager draws (nothing without one).
Frame FrameOf(NativeWindow& window)
{
    if (window.style == WindowStyle::Borderless)
        return {};
    Frame frame;
    if (SDL_GetWindowBordersSize(window.sdl, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        frame = {};
    window.frameTop = frame.top;
    window.frameLeft = frame.left;
    window.frameBottom = frame.bottom;
    window.frameRight = frame.right;
    return frame;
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
    if (NativeWindow* window = detail::LiveWindow(handle))
        visible ? SDL_ShowWindow(window->sdl) : SDL_HideWindow(window->sdl);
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
    const bool framed = style == WindowStyle::Framed;
    SDL_SetWindowBordered(window->sdl, framed ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(window->sdl, framed ? SDL_TRUE : SDL_FALSE);
}

WindowStyle GetWindowStyle(WindowHandle handle)
{
    NativeWindow* window = detail::LiveWindow(handle);
    return window ? window->style : WindowStyle::Framed;
}

void SetWindowPos(WindowHandle handle, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    NativeWindow* window = detail::LiveWindow(handle);
    if (!window)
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
    SDL_SetWindowPosition(window->sdl, x + frame.left, y + frame.top);
    SDL_SetWindowSize(window->sdl, std::max(1, width - frame.left - frame.right),
                      std::max(1, height - frame.top - frame.bottom));
}

bool GetWindowRect(WindowHandle handle, Rect& rect)
{
    rect = {};
    NativeWindow* window = detail::LiveWindow(handle);
    if (!window)
        return false;
    const Frame frame = FrameOf(*window);
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &width, &height);
    rect = {x - frame.left, y - frame.top, x + width + frame.right, y + height + frame.bottom};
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

namespace {

SDL_Rect PrimaryScreen()
{
    SDL_DisplayMode mode{};
    if (!detail::EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return {};
    return {0, 0, mode.w, mode.h};
}

} // namespace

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
