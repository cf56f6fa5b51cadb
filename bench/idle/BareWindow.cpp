// The yardstick of the idle main menu: a window with a GL context made as the
// game makes its own, and nothing else. It wakes as the game's loop does (to
// answer messages and, 60 times a second, for a step) and clears and swaps one
// pass in `swapEvery`, as the menu presents one unchanged frame in 60.
//   bench_bare_window [swapEvery (60)]
// Runs until it is closed or killed.
#include "kv/app/GLContext.h"
#include "kv/app/Window.h"

#include "platform/GL.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

int main(int argc, char** argv)
{
    const long swapEvery = argc > 1 ? std::max(1L, std::strtol(argv[1], nullptr, 10)) : 60L;
    KV::Window window;
    KV::GLContext context;
    context.SetHandle(window.GetHandle());
    if (!context.Create())
        return 1;
    platform::SetSwapInterval(1);

    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::microseconds(1000000 / 60);
    auto next = Clock::now() + step;
    for (long pass = 0;; ++pass) {
        platform::Message message;
        bool hasMessage = platform::PeekMessage(message);
        if (!hasMessage) {
            // Rounded up, as the game's loop does: rounded down it would spin.
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
            if (wait > 0) {
                platform::WaitForMessage(static_cast<int>(wait));
                hasMessage = platform::PeekMessage(message);
            }
        }
        if (hasMessage) {
            if (message.message == platform::WM_QUIT)
                break;
            platform::DispatchMessage(message);
        }
        if (Clock::now() >= next)
            next += step;
        if (pass % swapEvery == 0) {
            context.SetViewport(0, 0, context.GetClientWidth(), context.GetClientHeight());
            context.Clear(0.0f, 0.0f, 0.0f);
            context.SwapBuffers();
        }
    }
    context.Destroy();
    return 0;
}
