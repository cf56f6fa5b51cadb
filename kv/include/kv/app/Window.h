#pragma once
// The program's one top-level window: its message hooks, full-screen switching
// (Alt+Enter toggles it) and the named properties through which message hooks
// reach shared objects.

#include "platform/Window.h"

#include <cstdint>
#include <vector>

namespace KV {

// Sees every message the window receives, in registration order; cannot
// consume it.
using MessageHook = void (*)(platform::WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                             std::int64_t lParam);

class Window {
public:
    // Registers the window class and creates, shows and publishes the window.
    // Throws std::runtime_error("Creation of window failed.") without one.
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The class's window procedure: Alt+Enter, WM_DESTROY, then every hook.
    static std::int64_t WindowProc(platform::WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                                   std::int64_t lParam);

    // Windowed style, outer size width x height, centred on the primary screen.
    // The full-screen flag is left as it is.
    void Resize(std::int32_t width, std::int32_t height);

    void SetFullscreen(bool on);
    bool IsFullscreen() const;
    void ToggleFullscreen();

    // Appends the hook; duplicates are called once per registration.
    void AddMessageHook(MessageHook hook);

    platform::WindowHandle GetHandle() const;

    void SetTitle(const char* title);
    // Copies the title into buffer, which holds at least 100 characters: at
    // most 99 of them and the terminating zero.
    void GetTitle(char* buffer) const;

    std::int32_t GetClientWidth() const;
    std::int32_t GetClientWidth(std::int32_t& width) const;
    std::int32_t GetClientHeight() const;
    std::int32_t GetClientHeight(std::int32_t& height) const;

    // The two halves of construction: class registration, then creation,
    // read-back of the rectangle and showing (without the properties).
    bool RegisterWindowClass();
    bool CreateNativeWindow();

    static constexpr std::size_t TitleBufferSize = 100;

private:
    void ReadWindowRect();

    std::vector<MessageHook> hooks;
    platform::WindowHandle handle = nullptr;
    char className[3] = {};
    bool fullscreen = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

} // namespace KV
