// A request to attach `child` to `parent`. It lives on an entity of its own,
// which TransformSystem destroys once both ends exist with a world matrix and
// the attachment is made.
#pragma once

#include "kv/ecs/ComponentData.h"
#include "kv/ecs/Entity.h"

#include <string_view>

namespace KV::COMPONENT {

struct Attach final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::Attach";

    Attach() = default;
    Attach(Entity parent_, Entity child_) : parent(parent_), child(child_) {}

    Entity parent{};
    Entity child{};
};

} // namespace KV::COMPONENT
