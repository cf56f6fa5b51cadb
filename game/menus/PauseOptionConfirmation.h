// Tag of the pause options page's entities (sprites, widgets and the two volume numbers), so that the
// page can be found and removed again.
#pragma once

#include <string_view>

#include "kv/ecs/ComponentData.h"

struct PauseOptionConfirmation : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct PauseOptionConfirmation";
};
