#pragma once
// The OpenGL 3.3 rendering context of the window.

#include "platform/GL.h"
#include "platform/Window.h"

#include <cstdint>

namespace KV {

class GLContext {
public:
    GLContext() = default;
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // The window to draw into; set before Create.
    void SetHandle(platform::WindowHandle window);
    platform::WindowHandle GetHandle() const;

    // Creates the context, makes it current and loads the GL entry points.
    // On failure shows a message box (text "Error", the failure as caption),
    // leaves no context behind and returns false.
    bool Create();

    // True between a successful Create and Destroy. Drawing calls do nothing
    // while it is false, so a failed context is never used.
    bool IsCreated() const;

    // Makes no context current and deletes the context, if there is one.
    void Destroy();

    void SwapBuffers();
    void SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    // Clears colour (alpha 1) and depth (to 1).
    void Clear(float red, float green, float blue);

    // The size of what GL draws into now (the window system's, which may lag
    // a resize just asked for); the frame's viewport.
    std::int32_t GetClientWidth() const;
    std::int32_t GetClientHeight() const;

    // Called before each frame: the drawable's size now. When it changed since
    // the previous frame (a resize, full screen), one black frame is swapped
    // first: drivers take a new drawable size at a swap, and without it the
    // first frame after a resize goes to buffers of the old size, cut and off
    // centre.
    void FollowDrawableSize(std::int32_t& width, std::int32_t& height);

    // Places the window at the centre of the primary screen with a client area
    // of (width - 1) x (height - 1) inside the frame; the corner is computed
    // from width and height alone.
    void CenterWindow(std::int32_t width, std::int32_t height);

private:
    bool Fail(const char* caption);

    platform::WindowHandle handle = nullptr;
    platform::GLContextHandle context = nullptr;
    std::int32_t drawnWidth = -1;
    std::int32_t drawnHeight = -1;
};

} // namespace KV
