// Tag of the boss introduction's full-view overlay. Made by the letterbox system, never saved.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

struct BossBGMarker final : public KV::IComponentData {
    static constexpr std::string_view TypeName = "struct BossBGMarker";
};
