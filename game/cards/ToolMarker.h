// Marks the entities of an open card information box. Never saved in scenes.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

struct ToolMarker : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct ToolMarker";
};
