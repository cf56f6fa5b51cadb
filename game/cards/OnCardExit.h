// The pointer has just left this hand card; the hover feedback consumes it on its next update.
// Not saved in scenes.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

struct OnCardExit : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct OnCardExit";
};
