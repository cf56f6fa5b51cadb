// Published by the physics step, synchronously, for every contact of two
// overlapping bodies that are not already moving apart. In a contact between a
// box and a circle, A is the box.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

#include <cstdint>

namespace KV::EVENT {

class CollisionEvent final : public Event {
public:
    CollisionEvent(Entity entityA, Entity entityB, bool staticA, bool staticB, std::int32_t layerA,
                   std::int32_t layerB)
        : EntityA(entityA), EntityB(entityB), LayerA(layerA), LayerB(layerB), StaticA(staticA),
          StaticB(staticB) {}

    Entity EntityA;
    Entity EntityB;
    std::int32_t LayerA;
    std::int32_t LayerB;
    // True for a body of the physics' static sets.
    bool StaticA;
    bool StaticB;
};

} // namespace KV::EVENT
