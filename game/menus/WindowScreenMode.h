// The game window's full-screen state, seen as a ScreenMode.
#pragma once

#include "game/menus/ScreenMode.h"

#include "kv/app/Window.h"

class WindowScreenMode final : public ScreenMode {
public:
    explicit WindowScreenMode(KV::Window& window_) : window(window_) {}
    bool IsFullscreen() const override { return window.IsFullscreen(); }
    void SetFullscreen(bool on) override { window.SetFullscreen(on); }

private:
    KV::Window& window;
};
