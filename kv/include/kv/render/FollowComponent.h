// Tag of an entity that the game camera keeps in view. Registered and read by
// the camera follow system; cutscenes add and remove it to move the camera's
// attention.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

struct FollowComponent : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct FollowComponent";
};
