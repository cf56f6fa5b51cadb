// The mouse as the window's message hooks last saw it, for the layers below
// the application: they read it through a reader that the application's input
// code installs, so they need nothing of the window.
#pragma once

#include <cstdint>

namespace KV {

struct MouseState {
    std::int32_t x = 0; // client coordinates
    std::int32_t y = 0;
    std::int16_t wheel = 0;      // delta of the last wheel message this pass, 120 a notch
    std::uint64_t buttons = 0;   // MK_ masks of the last button message

    // True when every bit of the mask is set.
    bool IsButtonDown(std::uint64_t mask) const;
    // True when some bit of the mask is clear.
    bool IsButtonUp(std::uint64_t mask) const;
};

using MouseReader = MouseState (*)();

// Replaces the reader; null leaves none.
void SetMouseReader(MouseReader reader);
// The current state through the reader; all zero while none is installed.
MouseState ReadMouse();

} // namespace KV
