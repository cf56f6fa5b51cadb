#include "platform/Messages.h"

#include "platform/MessageIds.h"
#include "EventTranslation.h"
#include "WindowRegistry.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace platform {

namespace {

std::deque<Message> queue;
// Messages being dispatched, innermost last (a procedure may send messages).
std::vector<const Message*> dispatching;

class DispatchScope {
public:
    explicit DispatchScope(const Message& message) { dispatching.push_back(&message); }
    ~DispatchScope() { dispatching.pop_back(); }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};

std::int64_t Deliver(const Message& message)
{
    NativeWindow* window = detail::LiveWindow(message.window);
    if (!window || !window->procedure)
        return 0;
    DispatchScope scope(message);
    return window->procedure(message.window, message.message, message.wParam, message.lParam);
}

// The next event, pumping the window system first. SDL ends each poll cycle
// with a marker and reports "none" on reaching it, even when events were
// queued behind it since: those are taken as well.
bool NextEvent(SDL_Event& event)
{
    return SDL_PollEvent(&event) == 1 ||
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

bool NextEventIsMotion()
{
    SDL_Event next;
    return SDL_WasInit(SDL_INIT_EVENTS) &&
           SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_MOUSEMOTION;
}

} // namespace

namespace detail {

void ForgetMessagesOf(WindowHandle window)
{
    std::erase_if(queue, [window](const Message& message) { return message.window == window; });
}

} // namespace detail

bool PeekMessage(Message& message)
{
    // Read events only until one of them makes a message: the rest wait in
    // SDL's queue, so the pump never runs ahead of the program.
    SDL_Event event;
    while (queue.empty() && SDL_WasInit(SDL_INIT_EVENTS) && NextEvent(event))
        detail::TranslateEvent(event, queue);
    // Pointer motion right behind a waiting move merges into it before it is
    // handed over: a burst of moves costs one pass, not one pass per event.
    while (!queue.empty() && queue.back().message == WM_MOUSEMOVE && NextEventIsMotion() &&
           NextEvent(event))
        detail::TranslateEvent(event, queue);
    if (queue.empty())
        return false;
    message = queue.front();
    queue.pop_front();
    return true;
}

void WaitForMessage(int milliseconds)
{
    if (!queue.empty() || milliseconds <= 0)
        return;
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Delay(static_cast<Uint32>(milliseconds));
        return;
    }
    // A null event leaves what arrives in SDL's queue for PeekMessage.
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

std::int64_t DispatchMessage(const Message& message)
{
    return Deliver(message);
}

std::int64_t SendMessage(WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    Message record;
    record.window = window;
    record.message = message;
    record.wParam = wParam;
    record.lParam = lParam;
    return Deliver(record);
}

void PostMessage(WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    Message record;
    record.window = window;
    record.message = message;
    record.wParam = wParam;
    record.lParam = lParam;
    queue.push_back(record);
}

void PostQuitMessage(int exitCode)
{
    PostMessage(nullptr, WM_QUIT, static_cast<std::uint64_t>(exitCode), 0);
}

std::int64_t DefWindowProc(WindowHandle, std::uint32_t, std::uint64_t, std::int64_t)
{
    return 0;
}

const Message* CurrentMessage()
{
    return dispatching.empty() ? nullptr : dispatching.back();
}

bool GetCursorPos(std::int32_t& x, std::int32_t& y)
{
    if (detail::TrackedCursor(x, y))
        return true;
    // Before the first mouse event, ask the window system where the cursor is.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    int globalX = 0, globalY = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    x = globalX;
    y = globalY;
    return true;
}

bool ScreenToClient(WindowHandle handle, std::int32_t& x, std::int32_t& y)
{
    NativeWindow* window = detail::LiveWindow(handle);
    if (!window)
        return false;
    int left = 0, top = 0;
    detail::ClientOrigin(*window, left, top);
    x -= left;
    y -= top;
    return true;
}

} // namespace platform
