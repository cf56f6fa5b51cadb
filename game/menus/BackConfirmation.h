// Tag of the back-to-overworld dialog's entities, so that the dialog can be found and removed again.
#pragma once

#include <string_view>

#include "kv/ecs/ComponentData.h"

struct BackConfirmation : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct BackConfirmation";
};
