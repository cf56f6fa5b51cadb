#pragma once
// Builds window-system events to inject with SDL_PushEvent, and pumps the
// layer's queue. Injected events carry the id of the window they are for.

#include "platform/Messages.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>
#include <vector>

namespace eventkit {

// Events built with this id keep it, to stand for a window that does not exist.
inline constexpr Uint32 NoSuchWindow = 0xFFFFFF;

// Pointer moves, focus and pointer-crossing changes a script pushes carry this
// mark (in a field the program does not read), so a filter can tell them from
// the window system's own.
inline constexpr Sint32 ScriptedMark = 0x5C21;

inline SDL_Event Key(bool down, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

// Alt+Enter as the keyboard gives it: Alt down, Enter down and up, Alt up.
inline std::vector<SDL_Event> AltEnter()
{
    return {Key(true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT),
            Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), Key(false, SDL_SCANCODE_LALT, SDLK_LALT)};
}

inline SDL_Event Button(bool down, Uint8 button, Sint32 x, Sint32 y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

inline SDL_Event Motion(Sint32 x, Sint32 y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = ScriptedMark;
    return event;
}

inline SDL_Event Wheel(Sint32 x, Sint32 y, bool flipped = false)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.x = x;
    event.wheel.y = y;
    event.wheel.preciseX = static_cast<float>(x);
    event.wheel.preciseY = static_cast<float>(y);
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return event;
}

inline SDL_Event WindowChange(SDL_WindowEventID change)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = change;
    return event;
}

inline SDL_Event ScriptedWindowChange(SDL_WindowEventID change)
{
    SDL_Event event = WindowChange(change);
    event.window.data1 = ScriptedMark;
    return event;
}

// While alive, only scripted pointer moves, focus and pointer-crossing changes
// reach the program: under a display shared by tests running side by side,
// another test's window appearing takes this one's focus (a level that loses
// its focus opens the pause menu and stops taking cards) and the real pointer's
// crossings report its position, which would move the game's pointer off
// where the script put it.
class ScriptedFocusOnly {
public:
    ScriptedFocusOnly() { SDL_SetEventFilter(&Keep, nullptr); }
    ~ScriptedFocusOnly() { SDL_SetEventFilter(nullptr, nullptr); }
    ScriptedFocusOnly(const ScriptedFocusOnly&) = delete;
    ScriptedFocusOnly& operator=(const ScriptedFocusOnly&) = delete;

private:
    static int Keep(void*, SDL_Event* event)
    {
        if (event->type == SDL_MOUSEMOTION)
            return event->motion.xrel == ScriptedMark ? 1 : 0;
        if (event->type != SDL_WINDOWEVENT)
            return 1;
        switch (event->window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
            return event->window.data1 == ScriptedMark ? 1 : 0;
        default:
            return 1;
        }
    }
};

inline SDL_Event Text(std::string_view utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::memcpy(event.text.text, utf8.data(), std::min(utf8.size(), sizeof(event.text.text) - 1));
    return event;
}

inline SDL_Event Quit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

inline SDL_Event ForWindow(SDL_Event event, Uint32 windowId)
{
    Uint32* id = nullptr;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: id = &event.key.windowID; break;
    case SDL_TEXTINPUT: id = &event.text.windowID; break;
    case SDL_MOUSEMOTION: id = &event.motion.windowID; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: id = &event.button.windowID; break;
    case SDL_MOUSEWHEEL: id = &event.wheel.windowID; break;
    case SDL_WINDOWEVENT: id = &event.window.windowID; break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPCOMPLETE: id = &event.drop.windowID; break;
    default: break;
    }
    if (id && *id == 0)
        *id = windowId;
    return event;
}

inline bool Push(const SDL_Event& event, Uint32 windowId)
{
    SDL_Event copy = ForWindow(event, windowId);
    return SDL_PushEvent(&copy) == 1;
}

// Everything the layer hands over now, one message per call.
inline std::vector<platform::Message> PumpAll()
{
    std::vector<platform::Message> messages;
    platform::Message message;
    while (platform::PeekMessage(message))
        messages.push_back(message);
    return messages;
}

// Throws away what the window system sends on its own after a window appears
// (exposure, pointer entering, focus), until it has been quiet for a while.
inline void DrainUntilQuiet()
{
    using Clock = std::chrono::steady_clock;
    const auto giveUp = Clock::now() + std::chrono::seconds(2);
    auto quietSince = Clock::now();
    while (Clock::now() < giveUp && Clock::now() - quietSince < std::chrono::milliseconds(150)) {
        if (!PumpAll().empty())
            quietSince = Clock::now();
        SDL_Delay(5);
    }
}

} // namespace eventkit
