// Replaces the area of the collision quadtree, from (x, y) to (x + width,
// y + height), in every step in which an entity holds one. Not saved.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

namespace KV::COMPONENT {

struct QuadTreeData final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::QuadTreeData";

    QuadTreeData() = default;
    QuadTreeData(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}

    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

} // namespace KV::COMPONENT
