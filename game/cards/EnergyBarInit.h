// A marker that a scene may put where the energy bar belongs. The bar is placed
// from the camera, not from it; the editor offers it as "Energy Bar Initialise".
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

struct EnergyBarInit : public KV::IComponentData {
    static constexpr std::string_view TypeName = "struct EnergyBarInit";
};
