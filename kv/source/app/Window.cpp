/*
 * Wraps one native window per instance. The constructor registers a class named from a counter,
 * creates and shows a framed window at the initial 800 by 600 size, and then stores the object's
 * address and its hook list as window properties. The single static WindowProc finds the object
 * through those properties. It handles creation, destruction and Alt+Enter itself, runs the added
 * hooks in order, and always ends with the default handler. Entering full screen saves the outer
 * rectangle and leaving restores it.
 */
#include "kv/app/Window.h"

#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace KV {

namespace {

// Names each window's class: the decimal value before the increment.
std::uint32_t windowCounter = 0;

constexpr const char* InitialTitle = "Orvane";
constexpr std::int32_t InitialClientWidth = 800;
constexpr std::int32_t InitialClientHeight = 600;

constexpr const char* WindowProperty = "window";
constexpr const char* HooksProperty = "wndprocs";

} // namespace

Window::Window()
{
    // The first window gets class "0" and the next "1", so no two windows of the process register
    // the same class name.
    std::snprintf(className, sizeof(className), "%u", windowCounter++);
    RegisterWindowClass();
    if (!CreateNativeWindow())
        throw std::runtime_error("Creation of window failed.");
    // Published last: messages sent while the window is being made reach no hook.
    platform::SetProp(handle, WindowProperty, this);
    platform::SetProp(handle, HooksProperty, &hooks);
}

Window::~Window()
{
    platform::DestroyWindow(handle);
}

bool Window::RegisterWindowClass()
{
    return platform::RegisterWindowClass(className, &Window::WindowProc);
}

bool Window::CreateNativeWindow()
{
    handle = platform::CreateWindow(className, InitialTitle, platform::WindowStyle::Framed, InitialClientWidth,
                                    InitialClientHeight);
    ReadWindowRect();
    if (!handle)
        return false;
    platform::ShowWindow(handle, true);
    return true;
}

std::int64_t Window::WindowProc(platform::WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                                std::int64_t lParam)
{
    // Runs before the properties exist as well, and WM_CREATE arrives then, so file dropping is
    // switched on by handle rather than through the object.
    if (message == platform::WM_CREATE)
        platform::DragAcceptFiles(window, true);
    else if (message == platform::WM_DESTROY)
        platform::PostQuitMessage(0);
    else if (message == platform::WM_SYSKEYDOWN && wParam == platform::VK_RETURN &&
             (lParam & platform::KF_ALTDOWN_BIT) != 0) {
        // Alt+Enter arrives as a system key with the Alt bit set in lParam. GetProp yields null
        // until the constructor publishes this, so an early one is ignored.
        if (auto* self = static_cast<Window*>(platform::GetProp(window, WindowProperty)))
            self->ToggleFullscreen();
    }

    if (auto* list = static_cast<std::vector<MessageHook>*>(platform::GetProp(window, HooksProperty))) {
        // By index and by copy: a hook may append hooks, which then run in this
        // same dispatch, and the append may move the list.
        for (std::size_t i = 0; i < list->size(); ++i) {
            const MessageHook hook = (*list)[i];
            hook(window, message, wParam, lParam);
        }
    }
    // Hook results are discarded: hooks only observe, and the default handler answers every
    // message.
    return platform::DefWindowProc(window, message, wParam, lParam);
}

void Window::Resize(std::int32_t newWidth, std::int32_t newHeight)
{
    const std::int32_t screenWidth = platform::GetScreenWidth();
    const std::int32_t screenHeight = platform::GetScreenHeight();
    platform::SetFullscreen(handle, false);
    platform::SetWindowStyle(handle, platform::WindowStyle::Framed);
    platform::ShowWindow(handle, true);
    // Centres on the screen: on a 1920 by 1080 screen, an 800 by 600 window goes to 560, 240.
    platform::SetWindowPos(handle, screenWidth / 2 - newWidth / 2, screenHeight / 2 - newHeight / 2, newWidth,
                           newHeight);
    ReadWindowRect();
}

void Window::SetFullscreen(bool on)
{
    // Repeated calls do nothing, so the saved rectangle is overwritten only on a real switch into
    // full screen.
    if (on == fullscreen)
        return;
    fullscreen = on;
    if (on) {
        ReadWindowRect(); // what leaving full screen restores
        platform::ShowWindow(handle, true);
        platform::SetFullscreen(handle, true);
    } else {
        platform::SetFullscreen(handle, false);
        platform::SetWindowStyle(handle, platform::WindowStyle::Framed);
        platform::ShowWindow(handle, true);
        platform::SetWindowPos(handle, x, y, width, height);
    }
}

bool Window::IsFullscreen() const
{
    return fullscreen;
}

void Window::ToggleFullscreen()
{
    SetFullscreen(!fullscreen);
}

void Window::AddMessageHook(MessageHook hook)
{
    hooks.push_back(hook);
}

platform::WindowHandle Window::GetHandle() const
{
    return handle;
}

void Window::SetTitle(const char* title)
{
    platform::SetWindowTitle(handle, title ? title : "");
}

void Window::GetTitle(char* buffer) const
{
    if (!buffer)
        return;
    const std::string title = platform::GetWindowTitle(handle);
    // The caller's buffer must hold TitleBufferSize bytes; a longer title keeps its first
    // TitleBufferSize - 1 bytes plus the terminator.
    const std::size_t length = std::min(title.size(), TitleBufferSize - 1);
    std::memcpy(buffer, title.data(), length);
    buffer[length] = '\0';
}

std::int32_t Window::GetClientWidth() const
{
    platform::Rect client;
    platform::GetClientRect(handle, client);
    return client.Width();
}

std::int32_t Window::GetClientWidth(std::int32_t& clientWidth) const
{
    // Stores the width in the argument and also returns it.
    return clientWidth = GetClientWidth();
}

std::int32_t Window::GetClientHeight() const
{
    platform::Rect client;
    platform::GetClientRect(handle, client);
    return client.Height();
}

std::int32_t Window::GetClientHeight(std::int32_t& clientHeight) const
{
    return clientHeight = GetClientHeight();
}

void Window::ReadWindowRect()
{
    platform::Rect outer;
    platform::GetWindowRect(handle, outer);
    x = outer.left;
    y = outer.top;
    width = outer.Width();
    height = outer.Height();
}

} // namespace KV
