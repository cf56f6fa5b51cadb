/*
 * Wraps SDL's OpenGL calls for windows found through detail::LiveWindow, so a stale handle gives
 * null, false or nothing. The usual order is a window made with the OpenGL flag, CreateGLContext,
 * MakeGLContextCurrent, InitGLEntryPoints, and SwapBuffers once per frame. On X11, the client
 * origin and drawable size are read from the X server itself, with SDL's own figures as the
 * fallback.
 */
#include "platform/GL.h"

#include "WindowRegistry.h"

#include <GL/glew.h>
#include <SDL_syswm.h>

#include <iostream>
#include <string_view>

namespace platform {

namespace {

SDL_GLContext ToSdl(GLContextHandle context)
{
    // A GLContextHandle is the SDL_GLContext pointer itself, so this cast only undoes the one in
    // CreateGLContext.
    return static_cast<SDL_GLContext>(context);
}

} // namespace

bool HasGLPixelFormat(WindowHandle handle)
{
    NativeWindow* window = detail::LiveWindow(handle);
    return window && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_OPENGL) != 0;
}

GLContextHandle CreateGLContext(WindowHandle handle)
{
    NativeWindow* window = detail::LiveWindow(handle);
    if (!window)
        return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(window->sdl);
    if (!context)
        std::cout << "Cannot create an OpenGL 3.3 context: " << SDL_GetError() << std::endl;
    // A failed creation returns null after printing SDL's reason.
    return static_cast<GLContextHandle>(context);
}

bool MakeGLContextCurrent(WindowHandle handle, GLContextHandle context)
{
    // A null context releases the current context, whatever handle is passed.
    if (!context)
        return SDL_GL_MakeCurrent(nullptr, nullptr) == 0;
    NativeWindow* window = detail::LiveWindow(handle);
    return window && SDL_GL_MakeCurrent(window->sdl, ToSdl(context)) == 0;
}

void DeleteGLContext(GLContextHandle context)
{
    if (context)
        SDL_GL_DeleteContext(ToSdl(context));
}

bool HasCurrentGLContext()
{
    return SDL_GL_GetCurrentContext() != nullptr;
}

bool InitGLEntryPoints()
{
    // glewExperimental makes GLEW load every entry point it can find instead of only those named
    // in the extension string.
    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
    // glewInit probes the GL extension string, which a core profile refuses.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (result == GLEW_OK)
        return true;
    // Debian's GLEW only knows GLX: under any other video driver it still loads
    // every entry point and then reports that it found no GLX display.
    const char* driver = SDL_GetCurrentVideoDriver();
    // A non-null glCreateShader is taken as proof that the entry points did load despite the
    // missing GLX display.
    if (result == GLEW_ERROR_NO_GLX_DISPLAY && driver && std::string_view(driver) != "x11" &&
        glCreateShader != nullptr)
        return true;
    std::cout << "Cannot load the OpenGL entry points: "
              << reinterpret_cast<const char*>(glewGetErrorString(result)) << std::endl;
    return false;
}

bool SetSwapInterval(int interval)
{
    return SDL_GL_SetSwapInterval(interval) == 0;
}

namespace detail {

void ClientOrigin(NativeWindow& window, int& x, int& y)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Under X11 the client area's top-left corner is translated into root-window coordinates; if
    // that fails, or on another driver, SDL's recorded window position is used.
    if (SDL_GetWindowWMInfo(window.sdl, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        ::Display* display = info.info.x11.display;
        ::Window child = 0;
        if (XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, &x, &y,
                                  &child) != 0)
            return;
    }
    SDL_GetWindowPosition(window.sdl, &x, &y);
}

} // namespace detail

bool GetDrawableSize(WindowHandle handle, int& width, int& height)
{
    // The outputs are set to 0 first, so a stale handle leaves 0 x 0.
    width = height = 0;
    NativeWindow* window = detail::LiveWindow(handle);
    if (!window)
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window->sdl, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        // One round trip: what the X server holds now, not what was last asked.
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        // XGetGeometry gives the size of the window's own X window, without a frame.
        if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth) != 0) {
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            return true;
        }
    }
    // Without X11 information, SDL reports the drawable size in pixels.
    SDL_GL_GetDrawableSize(window->sdl, &width, &height);
    return true;
}

void SwapBuffers(WindowHandle handle)
{
    if (NativeWindow* window = detail::LiveWindow(handle))
        SDL_GL_SwapWindow(window->sdl);
}

} // namespace platform
