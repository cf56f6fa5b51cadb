// What the menus need of the game window: whether it covers the screen, and a
// way to switch. The game hands its window in (WindowScreenMode); tests hand
// in a stand-in that only records.
#pragma once

class ScreenMode {
public:
    virtual ~ScreenMode() = default;
    virtual bool IsFullscreen() const = 0;
    // Does nothing when the window is in that state already.
    virtual void SetFullscreen(bool on) = 0;
};
