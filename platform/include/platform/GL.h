#pragma once
// OpenGL 3.3 core contexts for the layer's windows, and the GL entry points.

#include "platform/Window.h"

namespace platform {

struct NativeGLContext;
using GLContextHandle = NativeGLContext*;

// True when the window is alive and was made with a pixel format OpenGL can
// draw into (every window of CreateWindow is).
bool HasGLPixelFormat(WindowHandle window);

// A 3.3 core-profile context for the window, not yet current; null on failure
// (the reason is printed on standard output).
GLContextHandle CreateGLContext(WindowHandle window);

// Makes the context current on the window; with a null context, makes none
// current. False when that fails.
bool MakeGLContextCurrent(WindowHandle window, GLContextHandle context);

void DeleteGLContext(GLContextHandle context);

// True while some context is current on this thread: GL calls made with none
// do nothing, and the objects they were meant to make silently stay 0.
bool HasCurrentGLContext();

// Loads the GL entry points for the current context (GLEW). False when they
// cannot be loaded.
bool InitGLEntryPoints();

// Asks for buffer swaps that wait for `interval` vertical blanks (1: one frame
// per refresh). False, and nothing changed, where the driver does not offer it.
bool SetSwapInterval(int interval);

// The size in pixels of what GL draws into for the window right now: the
// window system's own size of it. Just after a resize is asked for (full
// screen), the window's client size already says the new size while the
// drawing still goes to the old one until the window manager has applied it.
// False (and 0 x 0) for a dead handle.
bool GetDrawableSize(WindowHandle window, int& width, int& height);

// Presents the window's back buffer.
void SwapBuffers(WindowHandle window);

} // namespace platform
