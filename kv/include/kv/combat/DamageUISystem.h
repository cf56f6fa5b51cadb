// Moves the floating texts (Transform, Font and DamageUIData) at their constant
// velocity and removes each once it has lived longer than its life time. It
// neither fades, scales nor recolours them; whoever creates a text chooses its
// place, words, colour, velocity and life.
#pragma once

#include "kv/combat/DamageUIData.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/transform/Transform.h"

#include <cstdint>
#include <vector>

namespace KV {

class DamageUISystem : public ComponentSystem {
public:
    // Registers DamageUIData (saved in scenes) and builds the text query.
    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

private:
    std::vector<COMPONENT::Transform> transforms;
    std::vector<COMPONENT::DamageUIData> texts;
};

} // namespace KV
