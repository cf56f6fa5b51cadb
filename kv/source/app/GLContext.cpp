#include "kv/app/GLContext.h"

#include "platform/MessageBox.h"

#include <GL/glew.h>

namespace KV {

GLContext::~GLContext()
{
    if (context)
        Destroy();
}

void GLContext::SetHandle(platform::WindowHandle window)
{
    handle = window;
}

platform::WindowHandle GLContext::GetHandle() const
{
    return handle;
}

bool GLContext::Create()
{
    if (context)
        Destroy();
    // The pixel format (RGBA, 24 depth bits, double-buffered) was fixed when
    // the window was made; a window without one cannot take a context.
    if (!platform::HasGLPixelFormat(handle))
        return Fail("Wrong Pixel Format!");
    context = platform::CreateGLContext(handle);
    if (!context)
        return Fail("Failed to create Context!");
    if (!platform::MakeGLContextCurrent(handle, context))
        return Fail("rc not init");
    if (!platform::InitGLEntryPoints())
        return Fail("GLEW is not initialized!");
    // A new context's buffers have the window's size: the first frame needs
    // no black frame of that size before it.
    int width = 0, height = 0;
    platform::GetDrawableSize(handle, width, height);
    drawnWidth = width;
    drawnHeight = height;
    return true;
}

bool GLContext::Fail(const char* caption)
{
    platform::ShowMessageBox("Error", caption);
    // Nothing half-made stays current: GL calls through a context whose entry
    // points never loaded would jump through null pointers.
    if (context)
        Destroy();
    return false;
}

bool GLContext::IsCreated() const
{
    return context != nullptr;
}

void GLContext::Destroy()
{
    platform::MakeGLContextCurrent(nullptr, nullptr);
    if (context) {
        platform::DeleteGLContext(context);
        context = nullptr;
    }
}

void GLContext::SwapBuffers()
{
    if (context)
        platform::SwapBuffers(handle);
}

void GLContext::SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    if (context)
        glViewport(x, y, width, height);
}

void GLContext::Clear(float red, float green, float blue)
{
    if (!context)
        return;
    glClearColor(red, green, blue, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The drawable's size, not the window's: right after a resize is asked for
// they differ, and the frame must fit what is really drawn into.
std::int32_t GLContext::GetClientWidth() const
{
    int width = 0, height = 0;
    platform::GetDrawableSize(handle, width, height);
    return width;
}

std::int32_t GLContext::GetClientHeight() const
{
    int width = 0, height = 0;
    platform::GetDrawableSize(handle, width, height);
    return height;
}

void GLContext::FollowDrawableSize(std::int32_t& width, std::int32_t& height)
{
    int w = 0, h = 0;
    platform::GetDrawableSize(handle, w, h);
    width = w;
    height = h;
    if (!context || (w == drawnWidth && h == drawnHeight))
        return;
    drawnWidth = w;
    drawnHeight = h;
    // Drivers take a new drawable size when buffers are swapped: present one
    // black frame of the new size before drawing the real one.
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    platform::SwapBuffers(handle);
}

void GLContext::CenterWindow(std::int32_t width, std::int32_t height)
{
    const platform::Rect outer =
        platform::AdjustWindowRect(handle, platform::Rect{0, 0, width - 1, height - 1}, platform::WindowStyle::Framed);
    platform::SetWindowPos(handle, platform::GetScreenWidth() / 2 - width / 2,
                           platform::GetScreenHeight() / 2 - height / 2, outer.Width(), outer.Height());
}

} // namespace KV
