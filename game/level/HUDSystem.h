// The health bars over the units.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <cstdint>

class HUDSystem : public KV::ComponentSystem {
public:
    ~HUDSystem() override = default;

    void OnUpdate() override {}

    // Forgets the HUD's entities, so the next update builds the HUD again.
    void Reset() {}
};
