/*
 * Helpers for a force step. A mass of 0 yields no acceleration, and damping is applied to the
 * velocity after acceleration has updated it. Example: velocity 10, no acceleration, dt 0.1 and
 * damping 2 give 10 − 0.1 × 2 × 10 = 8.
 */
#include "kv/physics/ForceIntegration.h"

namespace KV {

glm::vec3 AccelerationFrom(glm::vec3 totalForce, float mass) {
    if (mass == 0.0f) {
        return glm::vec3(0.0f);
    }
    return totalForce / mass;
}

glm::vec3 IntegrateVelocity(glm::vec3 velocity, glm::vec3 acceleration, float dt, float damping) {
    velocity += dt * acceleration;
    velocity -= dt * (damping * velocity);
    return velocity;
}

bool AdvanceAge(float& age, float lifeTime, float dt) {
    age += dt;
    return age >= lifeTime;
}

} // namespace KV
