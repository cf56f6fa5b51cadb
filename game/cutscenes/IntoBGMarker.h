// Tag of the chapter title card of a level. Made by the letterbox system, never saved.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

struct IntoBGMarker final : public KV::IComponentData {
    static constexpr std::string_view TypeName = "struct IntoBGMarker";
};
