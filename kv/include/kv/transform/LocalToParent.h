// An entity's matrix relative to its parent, fixed when it was attached.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"
#include "kv/transform/MathConversions.h"

#include <string_view>

namespace KV::COMPONENT {

struct LocalToParent final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::LocalToParent";

    LocalToParent() : matrix(IdentityMatrix()) {}
    explicit LocalToParent(const KMFLOAT4X4& matrix_) : matrix(matrix_) {}

    KMFLOAT4X4 matrix;
};

} // namespace KV::COMPONENT
