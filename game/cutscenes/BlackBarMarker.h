// Tag of both letterbox bars. Made by the letterbox system, never saved.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

struct BlackBarMarker final : public KV::IComponentData {
    static constexpr std::string_view TypeName = "struct BlackBarMarker";
};
