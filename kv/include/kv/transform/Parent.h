// The entity an entity hangs from.
#pragma once

#include "kv/ecs/ComponentData.h"
#include "kv/ecs/Entity.h"

#include <string_view>

namespace KV::COMPONENT {

struct Parent final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::Parent";

    Parent() = default;
    explicit Parent(Entity parent_) : parent(parent_) {}

    Entity parent{};
};

} // namespace KV::COMPONENT
