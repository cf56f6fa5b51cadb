// The pause menu's options page: built in code over the running level at the
// camera, with a stepper for the sound-effect volume and one for the music
// volume (each a down button, a number from 0 to 10 and an up button), the
// full-screen check box and a back button to the pause menu. Every check box
// named "OFullScren" switches the window when the player clicks it and
// otherwise shows the window as it is (FullScreenCheckBox), so the main menu's
// option screen is served as well.
#pragma once

#include "game/menus/FullScreenCheckBox.h"
#include "game/menus/WindowScreenMode.h"

#include "kv/app/Window.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"
#include "kv/gui/ButtonEvents.h"

#include <array>
#include <cstdint>
#include <string>

class PauseOptionSystem : public KV::ComponentSystem {
public:
    static constexpr const char* kSFXUpButton = "POSSFXup";
    static constexpr const char* kSFXDownButton = "POSSFXDown";
    static constexpr const char* kSongDownButton = "POSDown";
    static constexpr const char* kSongUpButton = "POSUp";
    static constexpr const char* kBackButton = "POBack";
    static constexpr const char* kFullscreenCheckBox = FullScreenCheckBox::kName;

    explicit PauseOptionSystem(KV::Window& window_) : window(window_), screen(window_) {}
    ~PauseOptionSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    // Serves every full-screen check box, in every scene.
    void OnUpdate() override;

    // Builds the page at the current camera (at the origin when the scene has none).
    void OpenMenu();
    void OnButtonClick(KV::EVENT::OnButtonClickEvent* event);

    // The number a volume shows: volume x 10 in single precision, truncated.
    static int VolumeNumber(float volume);
    // The label's x offset from the camera: two digits stand further left.
    static float LabelOffset(int number);
    // One press of a stepper, from volume v (the rule of VolumeStep.h).
    static float SFXUp(float v);
    static float SFXDown(float v);
    static float SongUp(float v);
    static float SongDown(float v);

    KV::Window& window;
    std::array<std::string, 5> previewSounds;
    KV::Entity sfxLabel = KV::InvalidEntity;
    KV::Entity songLabel = KV::InvalidEntity;

private:
    enum Query { OtherWidgets, PageSprites, CameraQuery, PageLabels, CheckBoxes };

    // Writes the volume into the label when the label is one of the page's own
    // (found through the page's tag), so an id left from an earlier page or
    // scene is never written to.
    void UpdateLabel(KV::Entity label, float volume, float cameraX);

    WindowScreenMode screen;
    FullScreenCheckBox fullScreenBox;
};
