// The per-body arithmetic of the force step: acceleration from the summed force,
// velocity integration with damping, and the ageing of timed forces and moves.
#pragma once

#include <glm/vec3.hpp>

namespace KV {

// TotalForce / mass per axis; a body of mass 0 is immovable and does not accelerate.
glm::vec3 AccelerationFrom(glm::vec3 totalForce, float mass);

// v + dt * a, then scaled by (1 - damping * dt).
glm::vec3 IntegrateVelocity(glm::vec3 velocity, glm::vec3 acceleration, float dt, float damping);

// Advances age by dt; true once it has reached lifeTime.
bool AdvanceAge(float& age, float lifeTime, float dt);

} // namespace KV
