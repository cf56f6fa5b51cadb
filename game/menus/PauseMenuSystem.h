// Owns the game's pause state: the menu-open, tactical-pause, pause-request and
// page-open flags, from which every update sets the global time scale (0 while
// the menu, the tactical pause or a pause request is on, 1 otherwise). The
// flags are plain fields: the card controller, the tool tips and the tutorials
// read and write them directly.
#pragma once

#include "kv/app/Input.h"
#include "kv/ecs/ComponentSystem.h"

#include <cstdint>

struct SetPause;
struct SetUnPause;

class PauseMenuSystem : public KV::ComponentSystem {
public:
    ~PauseMenuSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    // Builds the menu's entities at the current camera; sets no flag.
    void OpenMenu();
    void SetPageOpen(bool open) { pageOpen = open; }

    void OnSetPause(SetPause* event);
    void OnSetUnPause(SetUnPause* event);

    // Time scale 0 while any of the first three flags is set, 1 otherwise.
    bool IsPaused() const { return menuOpen || tacticalPause || pauseRequested; }

    KV::KeyboardState previousKeys;
    bool menuOpen = false;
    bool tacticalPause = false;
    bool pauseRequested = false;
    bool pageOpen = false;
};
