// Moves the physics bodies every fixed step and reports their collisions: timed
// linear forces and damping, constant-velocity moves, a quadtree broad phase,
// box and circle tests, impulse response with position correction, and one
// CollisionEvent per approaching contact. Runs in update group 0, before
// TransformSystem composes the positions it writes.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/physics/BodySet.h"
#include "kv/physics/CollisionContact.h"
#include "kv/physics/QuadTree.h"

#include <cstdint>
#include <vector>

namespace KV {

class PhysicsSystem : public ComponentSystem {
public:
    // Velocity damping per second: every step scales velocities by (1 - 0.01 dt).
    static constexpr float DefaultLinearDamping = 0.01f;

    PhysicsSystem() = default;
    ~PhysicsSystem() override;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    // The four operations of one step, in this order, within one framed pass:
    // BroadPhase gathers the copies of the bodies that ResolveCollisions then
    // moves and writes back.
    void UpdateLinearForces();
    void UpdateConstForces();
    void BroadPhase(std::vector<CollisionContact>& contacts);
    void ResolveCollisions(const std::vector<CollisionContact>& contacts);

    float GetLinearDamping() const { return linearDamping; }
    const QuadTree& GetQuadTree() const { return quadTree; }

private:
    enum Query : std::size_t {
        ForceHolders,
        QuadTreeArea,
        BoxMovers,
        BoxStatics,
        CircleMovers,
        CircleStatics,
        ConstMovers,
    };

    void GatherBodies();
    void WriteBackBodies();

    float linearDamping = DefaultLinearDamping;
    QuadTree quadTree;
    // Copies of the four body sets for the current step, kept to reuse their storage.
    BodySets bodies;
};

} // namespace KV
