// Marks the entities the editor has selected. Editor state only: the scene
// writer leaves it out of every file.
#pragma once

#include <string_view>

#include "kv/ecs/ComponentData.h"

namespace KV {

struct Selected : IComponentData {
    static constexpr std::string_view TypeName = "struct Selected";
};

} // namespace KV
