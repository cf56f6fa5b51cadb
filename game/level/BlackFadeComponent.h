// Marks a fade panel of BlackScreenFadeSystem. No fields, and nothing of it is
// written to or read from scene files.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

struct BlackFadeComponent final : public KV::IComponentData {
    static constexpr std::string_view TypeName = "struct BlackFadeComponent";
};

// Registers the tag and gives it its pool, once: every system that needs the tag
// may call this, and later calls leave the registry and the store as they are.
namespace KV {
class EntityManager;
}
void RegisterBlackFadeComponent(KV::EntityManager& entities);
