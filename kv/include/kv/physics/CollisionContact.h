// One overlapping pair found in a physics step. Lives for that step only.
#pragma once

#include "kv/physics/ColliderRef.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace KV {

struct CollisionContact {
    std::uint32_t entityA = 0; // slot index of body A
    glm::vec3 velocityA{0.0f};  // A's velocity when the contact was found (0 for a static)
    ColliderRef colliderA;
    std::uint32_t entityB = 0;
    glm::vec3 velocityB{0.0f};
    ColliderRef colliderB;
    float depth = 0.0f;
    glm::vec3 normal{0.0f}; // unit, from A towards B
};

} // namespace KV
