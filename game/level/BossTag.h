// Marks a boss unit and holds its display name. The store copies components as
// bytes, so the name lives in the record itself.
#pragma once

#include "kv/core/BoundedCopy.h"
#include "kv/ecs/ComponentData.h"

#include <string_view>

struct BossTag final : public KV::IComponentData {
    static constexpr std::string_view TypeName = "struct BossTag";

    BossTag() = default;
    // Cut to 255 characters.
    explicit BossTag(std::string_view displayName) { KV::CopyBounded(name, sizeof(name), displayName); }

    std::string_view Name() const { return std::string_view(name); }

    char name[256] = {};
};
