// The pointer has just come onto this hand card; the hover feedback consumes it on its next update.
// Not saved in scenes.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

struct OnCardEnter : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct OnCardEnter";
};
