// Keep a body out of the mover sets (PhyStaticObj) or out of the static sets
// (PhyNonStaticObj). A body with Metrics and neither tag lies in both.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

namespace KV::TAG {

struct PhyStaticObj final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::TAG::PhyStaticObj";
};

struct PhyNonStaticObj final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::TAG::PhyNonStaticObj";
};

} // namespace KV::TAG
