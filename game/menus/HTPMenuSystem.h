// The back button of the menu screens: "HTPBack" returns to the main menu or
// the overworld, whichever the player came from last. Reacts in every scene.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/gui/ButtonEvents.h"

class HTPMenuSystem : public KV::ComponentSystem {
public:
    static constexpr const char* kBackButton = "HTPBack";

    ~HTPMenuSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}

    void OnButtonPress(KV::EVENT::OnButtonPressEvent* event);
};
