#pragma once
// A left click whose button stays down until a step of the game has seen it,
// for the scripts of the menu tests. The GUI reads the buttons once a step: a
// press and its release handled with no whole step between them (a loaded
// machine, one window message a pass) would go unseen.
#include "kv/app/Input.h"
#include "platform/EventKit.h"
#include "platform/MessageIds.h"
#include "platform/Window.h"

#include <utility>

namespace menutest {

class HeldClick {
public:
    // Moves the pointer to the window pixel (x, y) and presses there.
    void Press(platform::WindowHandle window, int x, int y, int step)
    {
        const Uint32 id = platform::GetNativeWindowId(window);
        eventkit::Push(eventkit::Motion(x, y), id);
        eventkit::Push(eventkit::Button(true, SDL_BUTTON_LEFT, x, y), id);
        pressedAt = step;
        at = {x, y};
        pending = true;
    }
    // Called at every update step: a step that runs with the button down has
    // seen the press.
    void Watch()
    {
        if (pending && KV::GetMouseSnapshot().IsButtonDown(platform::MK_LBUTTON))
            pending = false;
    }
    // Lets the button go once a step has seen it down (or, should the press
    // never arrive, after two seconds of steps, for the test to tell).
    bool Release(platform::WindowHandle window, int step)
    {
        if (pending && step - pressedAt < kGiveUpSteps)
            return false;
        pending = false;
        eventkit::Push(eventkit::Button(false, SDL_BUTTON_LEFT, at.first, at.second),
                       platform::GetNativeWindowId(window));
        return true;
    }

private:
    static constexpr int kGiveUpSteps = 120;
    int pressedAt = 0;
    bool pending = false;
    std::pair<int, int> at{};
};

} // namespace menutest
