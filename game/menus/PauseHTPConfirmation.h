// Tag of the pause how-to-play page's entities, so that the page can be found and removed again.
#pragma once

#include <string_view>

#include "kv/ecs/ComponentData.h"

struct PauseHTPConfirmation : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct PauseHTPConfirmation";
};
