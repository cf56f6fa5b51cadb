// Marks the boss HUD's health bar (and its title, which is never scaled).
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

struct BossHealthTag final : public KV::IComponentData {
    static constexpr std::string_view TypeName = "struct BossHealthTag";
};
