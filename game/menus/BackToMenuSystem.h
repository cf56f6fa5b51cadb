// The pause menu's "back to the overworld?" dialog: a backdrop with a yes and a
// no button at the camera. Yes leaves the level for the overworld; no goes back
// to the pause menu. Built in code over the running level; created by the first
// level entry from the overworld.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/gui/ButtonEvents.h"

#include <cstdint>

class BackToMenuSystem : public KV::ComponentSystem {
public:
    static constexpr const char* kYesButton = "BYes";
    static constexpr const char* kNoButton = "BNo";
    static constexpr const char* kOverWorldScene = "Resources\\Scenes\\OverWorld.scene";

    ~BackToMenuSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}

    // Builds the dialog at the current camera (at the origin when the scene has
    // none). A second call adds a second dialog; one "BNo" removes both.
    void OpenMenu();
    void OnButtonClick(KV::EVENT::OnButtonClickEvent* event);

private:
    enum Query { Dialog, CameraQuery };
};
