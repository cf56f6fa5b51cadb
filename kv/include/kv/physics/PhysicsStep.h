// The four operations of one physics step, over bodies and forces already
// copied out of the store. PhysicsSystem gathers the copies, calls these in
// order and writes the copies back; they touch nothing else.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/physics/BodySet.h"
#include "kv/physics/CollisionContact.h"
#include "kv/physics/ConstForce.h"
#include "kv/physics/LForce.h"
#include "kv/physics/Metrics.h"
#include "kv/physics/QuadTree.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace KV {

// 1. Ages every force holder (expired[i] set for those whose age reached their
// life time; their force is not applied), sums the live forces into the
// TotalForce of their targets (the first box mover, else the first circle
// mover, whose slot is the force's EntityID), then integrates every mover's
// velocity with damping.
void ApplyLinearForces(std::vector<COMPONENT::LForce>& forces, std::vector<char>& expired,
                       const MoverView& boxMovers, const MoverView& circleMovers, float dt,
                       float damping);

// 2. Drives each mover with its constant move: velocity 0 while inactive,
// LinearForce while live, 0 in the step its age reaches the life time
// (expired[i] set: the move is to be removed).
void ApplyConstForces(std::vector<COMPONENT::ConstForce>& moves,
                      std::vector<COMPONENT::Metrics>& metrics, std::vector<char>& expired, float dt);

// 3. Rebuilds the tree from every body and appends one contact per overlapping
// pair. Movers look for candidates, box movers first; each pair of entity slots
// is tested at most once; bodies on different non-zero layers never meet.
void FindContacts(QuadTree& tree, const BodySets& bodies, std::vector<CollisionContact>& contacts);

// What a resolved contact reports: the content of a CollisionEvent.
struct CollisionReport {
    Entity entityA;
    Entity entityB;
    bool staticA = false;
    bool staticB = false;
    std::int32_t layerA = 0;
    std::int32_t layerB = 0;
};
using CollisionReporter = std::function<void(const CollisionReport&)>;

// 4. Turns each approaching contact into an impulse and a position correction
// of the bodies that resolve collisions, reports it, then moves every mover not
// resolved in this step by its velocity. Separating contacts are dropped.
void ResolveContacts(BodySets& bodies, const std::vector<CollisionContact>& contacts, float dt,
                     const CollisionReporter& report);

} // namespace KV
