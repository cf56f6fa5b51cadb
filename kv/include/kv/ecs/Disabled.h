// The world's tag for entities left out of every query that excludes it: the
// camera pass and the drawing and game systems hide entities by adding it.
#pragma once

#include <string_view>

#include "kv/ecs/ComponentData.h"

namespace KV::COMPONENT::TAG {

struct Disabled : IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::TAG::Disabled";
};

} // namespace KV::COMPONENT::TAG
