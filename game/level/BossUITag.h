// Marks every entity of the boss HUD.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

struct BossUITag final : public KV::IComponentData {
    static constexpr std::string_view TypeName = "struct BossUITag";
};
