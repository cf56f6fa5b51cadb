// Markers TransformSystem sets and tests.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

namespace KV::TAG {

// Composed once, then frozen.
struct Static final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::TAG::Static";
};

// A static entity composed once; it is frozen in the next step.
struct FrozenPending final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::TAG::FrozenPending";
};

// TransformSystem no longer touches this static entity.
struct Frozen final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::TAG::Frozen";
};

// Follows its Parent every step.
struct Attached final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::TAG::Attached";
};

} // namespace KV::TAG
