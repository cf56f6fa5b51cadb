// Program entry until the application object lands: opens the game window
// with its OpenGL context and clears it every pass until the window is closed.

#include "kv/core/GLContext.h"
#include "kv/core/Window.h"

#include "platform/MessageIds.h"
#include "platform/Messages.h"

#include <exception>
#include <iostream>

int main()
{
    try {
        KV::Window window;
        KV::GLContext glContext;
        glContext.SetHandle(window.GetHandle());
        if (!glContext.Create())
            return 1;
        window.Resize(1280, 720);
        window.SetTitle("Tessaril");

        platform::Message message;
        for (;;) {
            // One message per pass, then a frame, as the main loop will do.
            if (platform::PeekMessage(message)) {
                if (message.message == platform::WM_QUIT)
                    break;
                platform::DispatchMessage(message);
            }
            glContext.SetViewport(0, 0, glContext.GetClientWidth(), glContext.GetClientHeight());
            glContext.Clear(0.1f, 0.1f, 0.15f);
            glContext.SwapBuffers();
        }
        return 0;
    } catch (const std::exception& error) {
        std::cout << error.what() << std::endl;
        return 1;
    }
}
