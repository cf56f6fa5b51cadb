// The pause menu's how-to-play page: the instructions picture, full screen at
// the camera, and a back button ("PHTPBack") that returns to the pause menu.
// Built in code over the running level; created by the first level entry from
// the overworld.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/gui/ButtonEvents.h"

#include <cstdint>

class PauseHTPMenuSystem : public KV::ComponentSystem {
public:
    static constexpr const char* kBackButton = "PHTPBack";

    ~PauseHTPMenuSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}

    // Builds the page at the current camera (at the origin when the scene has
    // none). A second call adds a second page; one "PHTPBack" removes both.
    void OpenMenu();
    void OnButtonClick(KV::EVENT::OnButtonClickEvent* event);

private:
    enum Query { Page, CameraQuery };
};
