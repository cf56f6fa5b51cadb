// The camera tags. CurrentCamera is carried by the camera whose passes are
// being drawn (the world's draw pass adds and removes it), so drawing systems
// find their camera through the query {Camera, CurrentCamera}.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

namespace KV::COMPONENT::TAG {

struct CurrentCamera : IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::TAG::CurrentCamera";
};

// The game's main camera (registered by the camera control system).
struct GameCamera : IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::TAG::GameCamera";
};

// The camera of the user interface (registered by the camera control system).
struct UICamera : IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::TAG::UICamera";
};

// The editor's own camera.
struct EditorCamera : IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::TAG::EditorCamera";
};

} // namespace KV::COMPONENT::TAG
