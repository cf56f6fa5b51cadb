// Tag of the quit dialog's entities, so that the dialog can be found and removed
// again and the menu's own widgets told apart from it.
#pragma once

#include <string_view>

#include "kv/ecs/ComponentData.h"

struct QuitConfirmation : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct QuitConfirmation";
};
