// The hand card is being hovered: set by the hover feedback on entry, removed on exit.
// Not saved in scenes.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

struct OnCardHover : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct OnCardHover";
};
