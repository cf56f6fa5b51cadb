// Marks the energy bar's picture; a card released over it is not played.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

struct EnergyBar : public KV::IComponentData {
    static constexpr std::string_view TypeName = "struct EnergyBar";
};
