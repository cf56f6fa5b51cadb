// An entity's world matrix (column-major, translation in the fourth column).
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"
#include "kv/transform/MathConversions.h"

#include <string_view>

namespace KV::COMPONENT {

struct LocalToWorld final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::LocalToWorld";

    LocalToWorld() : matrix(IdentityMatrix()) {}
    explicit LocalToWorld(const KMFLOAT4X4& matrix_) : matrix(matrix_) {}

    KMFLOAT4X4 matrix;
};

} // namespace KV::COMPONENT
