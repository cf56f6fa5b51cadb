// Tag of the pause menu's entities, so that closing the menu finds them again and the level's own
// widgets can be told apart from it.
#pragma once

#include <string_view>

#include "kv/ecs/ComponentData.h"

struct PauseMarker : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct PauseMarker";
};
