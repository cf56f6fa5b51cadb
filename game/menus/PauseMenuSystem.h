// Owns the game's pause state: the menu-open, tactical-pause, pause-request,
// page-open and pause-held flags, from which every update sets the global time
// scale (0 while the menu, the tactical pause, a pause request or a held pause
// is on, 1 otherwise). The flags are plain fields: the card controller, the
// tool tips, the tutorials and the editor's play bar read and write them
// directly.
//
// During a level Escape opens and closes the pause menu, built in code over the
// running level at the camera; in every scene Space toggles the tactical pause.
// Three of the menu's buttons replace it with a page of its own (how to play,
// options, back to the overworld); each page comes back through SetPageOpen
// and OpenMenu.
#pragma once

#include "kv/app/Input.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/gui/ButtonEvents.h"

#include <cstdint>

struct SetPause;
struct SetUnPause;

class PauseMenuSystem : public KV::ComponentSystem {
public:
    static constexpr std::uint64_t kEscapeKey = 27;
    static constexpr std::uint64_t kSpaceKey = 32;

    static constexpr const char* kResumeButton = "PResume";
    static constexpr const char* kHowToPlayButton = "PHtp";
    static constexpr const char* kOptionsButton = "POtp";
    static constexpr const char* kBackToOverworldButton = "PB2M";

    ~PauseMenuSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    // Builds the menu's entities at the current camera (at the origin when the
    // scene has none). It sets no flag, switches no widget and leaves the sound
    // and the time scale alone: each caller does what its situation needs. A
    // menu that is already shown is not built a second time.
    void OpenMenu();
    void SetPageOpen(bool open) { pageOpen = open; }

    void OnButtonClick(KV::EVENT::OnButtonClickEvent* event);
    void OnSetPause(SetPause* event);
    void OnSetUnPause(SetUnPause* event);

    // Time scale 0 while the menu, the tactical pause, a pause request or a
    // held pause is on, 1 otherwise.
    bool IsPaused() const { return menuOpen || tacticalPause || pauseRequested || pauseHeld; }

    KV::KeyboardState previousKeys;
    bool menuOpen = false;
    bool tacticalPause = false;
    bool pauseRequested = false;
    bool pageOpen = false;
    // A pause held from outside the game (the editor's Pause button): SetPause
    // and SetUnPause leave it alone, only its holder ends it.
    bool pauseHeld = false;

private:
    enum Query { OtherWidgets, Menu, CameraQuery };

    bool IsInLevel() const;
    void Open();
    void Close();
    void SetOtherWidgetsEnabled(bool enabled);
    void QueueMenuRemoval();
    // Replaces the menu with a page whose system is T; a page whose system does
    // not exist leaves the menu as it is.
    template <class T>
    void OpenPage(const char* pageName);
};
