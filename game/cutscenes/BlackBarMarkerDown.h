// Tag of the lower letterbox bar. Made by the letterbox system, never saved.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

struct BlackBarMarkerDown final : public KV::IComponentData {
    static constexpr std::string_view TypeName = "struct BlackBarMarkerDown";
};
