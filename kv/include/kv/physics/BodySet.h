// The physics bodies of one query, copied out of the store for one operation of
// the physics step and written back after it: the four sets are box movers, box
// statics, circle movers and circle statics.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/physics/AABB.h"
#include "kv/physics/BC.h"
#include "kv/physics/Metrics.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/transform/Transform.h"

#include <cstddef>
#include <vector>

namespace KV {

template <class Shape>
struct BodySet {
    std::vector<Entity> entities;
    std::vector<COMPONENT::Transform> transforms;
    std::vector<COMPONENT::PhyObjProperties> properties;
    std::vector<COMPONENT::Metrics> metrics; // movers only; empty for statics
    std::vector<Shape> shapes;

    std::size_t Size() const { return entities.size(); }
};

struct BodySets {
    BodySet<COMPONENT::AABB> boxMovers;
    BodySet<COMPONENT::AABB> boxStatics;
    BodySet<COMPONENT::BC> circleMovers;
    BodySet<COMPONENT::BC> circleStatics;
};

// The movers of one shape as the force step sees them.
struct MoverView {
    const std::vector<Entity>& entities;
    std::vector<COMPONENT::Metrics>& metrics;
    const std::vector<COMPONENT::PhyObjProperties>& properties;
};

} // namespace KV
