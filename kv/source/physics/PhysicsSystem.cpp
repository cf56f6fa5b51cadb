/*
 * Runs the physics stage of each update inside the ECS. It registers the physics components and
 * keeps one EntityQuery per role, indexed by the Query enumeration. Each update reads components
 * out as vectors, hands them to the physics step functions and writes them back. The linear forces
 * run first, then the constant ones, each writing metrics back before the next stage reads them.
 * BroadPhase then gathers the four body sets into the member bodies and finds contacts, and
 * ResolveCollisions resolves them on those same copies before writing transforms and metrics back.
 */
#include "kv/physics/PhysicsSystem.h"

#include "kv/core/GameClock.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/ecs/EventManager.h"
#include "kv/physics/AABB.h"
#include "kv/physics/BC.h"
#include "kv/physics/CollisionEvent.h"
#include "kv/physics/ConstForce.h"
#include "kv/physics/LForce.h"
#include "kv/physics/Metrics.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/physics/PhysicsStep.h"
#include "kv/physics/PhysicsTags.h"
#include "kv/physics/QuadTreeData.h"
#include "kv/transform/Transform.h"

namespace KV {

using namespace COMPONENT;
using namespace TAG;

namespace {

// The scaled step, formed in double precision and narrowed once.
float StepTime() { return static_cast<float>(GetDeltaTime()); }

// Copies one query's entities and components into a body set; index i refers to the same entity
// across every vector. Statics have their metrics cleared, so the step code reads no metrics for
// them.
template <class S>
void Gather(EntityQuery& query, BodySet<S>& set, bool movers) {
    set.entities = query.GetEntities();
    set.transforms = query.GetComponents<Transform>();
    set.properties = query.GetComponents<PhyObjProperties>();
    set.shapes = query.GetComponents<S>();
    if (movers) {
        set.metrics = query.GetComponents<Metrics>();
    } else {
        set.metrics.clear();
    }
}

} // namespace

PhysicsSystem::~PhysicsSystem() { quadTree.Clear(); }

void PhysicsSystem::OnCreate(std::uint32_t) {
    entityManager->RegisterComponent<LForce>(ComponentForm::Saved);
    entityManager->RegisterComponent<PhyObjProperties>(ComponentForm::Saved);
    entityManager->RegisterComponent<Metrics>(ComponentForm::Saved);
    entityManager->RegisterComponent<AABB>(ComponentForm::Saved);
    entityManager->RegisterComponent<BC>(ComponentForm::Saved);
    entityManager->RegisterComponent<QuadTreeData>(ComponentForm::Saved);
    entityManager->RegisterComponent<ConstForce>(ComponentForm::Saved);
    entityManager->RegisterComponent<PhyStaticObj>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<PhyNonStaticObj>(ComponentForm::NotSaved);

    // In the order of the Query enumeration.
    queries.push_back(EntityQuery{With<LForce>()});
    queries.push_back(EntityQuery{With<QuadTreeData>()});
    // A box with Metrics and without PhyStaticObj is a mover.
    queries.push_back(EntityQuery{With<Transform>(), With<PhyObjProperties>(), With<Metrics>(), With<AABB>(),
                                  Without<PhyStaticObj>()});
    // A box without PhyNonStaticObj is a static, so a box carrying neither tag but holding Metrics
    // lands in both box sets.
    queries.push_back(EntityQuery{With<Transform>(), With<PhyObjProperties>(), With<AABB>(), Without<PhyNonStaticObj>()});
    queries.push_back(EntityQuery{With<Transform>(), With<PhyObjProperties>(), With<Metrics>(), With<BC>(),
                                  Without<PhyStaticObj>()});
    queries.push_back(EntityQuery{With<Transform>(), With<PhyObjProperties>(), With<BC>(), Without<PhyNonStaticObj>()});
    queries.push_back(EntityQuery{With<ConstForce>(), With<Metrics>()});
}

// Order matters: the force stages set the velocities that BroadPhase captures into contacts. The
// contacts vector is local and starts empty each update.
void PhysicsSystem::OnUpdate() {
    std::vector<CollisionContact> contacts;
    UpdateLinearForces();
    UpdateConstForces();
    BroadPhase(contacts);
    ResolveCollisions(contacts);
}

void PhysicsSystem::UpdateLinearForces() {
    const float dt = StepTime();
    EntityQuery& holders = queries[ForceHolders];
    EntityQuery& boxes = queries[BoxMovers];
    EntityQuery& circles = queries[CircleMovers];

    // Each vector is a copy; nothing reaches the entities until the SetComponents calls below.
    std::vector<LForce> forces = holders.GetComponents<LForce>();
    std::vector<Metrics> boxMetrics = boxes.GetComponents<Metrics>();
    std::vector<Metrics> circleMetrics = circles.GetComponents<Metrics>();
    const std::vector<PhyObjProperties> boxProperties = boxes.GetComponents<PhyObjProperties>();
    const std::vector<PhyObjProperties> circleProperties = circles.GetComponents<PhyObjProperties>();

    std::vector<char> expired;
    ApplyLinearForces(forces, expired, {boxes.GetEntities(), boxMetrics, boxProperties},
                      {circles.GetEntities(), circleMetrics, circleProperties}, dt, linearDamping);
    // An expired linear force removes its holder entity as a whole, not just the component.
    for (std::size_t k = 0; k < expired.size(); ++k) {
        if (expired[k]) {
            commands.RemoveEntity(holders.GetEntities()[k]);
        }
    }

    // Written back with advanced ages, expired forces included.
    holders.SetComponents(forces);
    boxes.SetComponents(boxMetrics);
    circles.SetComponents(circleMetrics);
}

// Lets constant forces override velocities after the linear stage. An expired force loses only its
// ConstForce component; its velocity was already zeroed.
void PhysicsSystem::UpdateConstForces() {
    const float dt = StepTime();
    EntityQuery& query = queries[ConstMovers];
    std::vector<ConstForce> moves = query.GetComponents<ConstForce>();
    std::vector<Metrics> metrics = query.GetComponents<Metrics>();

    std::vector<char> expired;
    ApplyConstForces(moves, metrics, expired, dt);
    for (std::size_t k = 0; k < expired.size(); ++k) {
        if (expired[k]) {
            commands.RemoveComponent<ConstForce>(query.GetEntities()[k]);
        }
    }

    query.SetComponents(moves);
    query.SetComponents(metrics);
}

void PhysicsSystem::BroadPhase(std::vector<CollisionContact>& contacts) {
    EntityQuery& area = queries[QuadTreeArea];
    if (!area.GetEntities().empty()) {
        // The first area found holds from now on, until another replaces it.
        const QuadTreeData bounds = area.GetComponents<QuadTreeData>().front();
        // With no area entity the tree keeps whatever bounds it had before.
        quadTree.SetBounds(bounds.x, bounds.y, bounds.width, bounds.height);
    }
    // Gathered afresh every step, because the force stages have just rewritten the metrics.
    GatherBodies();
    FindContacts(quadTree, bodies, contacts);
}

void PhysicsSystem::ResolveCollisions(const std::vector<CollisionContact>& contacts) {
    // Works on the copies BroadPhase gathered: nothing is written between the two.
    const float dt = StepTime();
    // The pointer is captured by value; when it is null, reports are dropped.
    EventManager* events = eventManager;
    ResolveContacts(bodies, contacts, dt, [events](const CollisionReport& r) {
        if (events == nullptr) {
            return;
        }
        events->Publish(EventManager::New<EVENT::CollisionEvent>(r.entityA, r.entityB, r.staticA, r.staticB,
                                                                 r.layerA, r.layerB));
    });
    WriteBackBodies();
}

void PhysicsSystem::GatherBodies() {
    Gather(queries[BoxMovers], bodies.boxMovers, true);
    Gather(queries[BoxStatics], bodies.boxStatics, false);
    Gather(queries[CircleMovers], bodies.circleMovers, true);
    Gather(queries[CircleStatics], bodies.circleStatics, false);
}

void PhysicsSystem::WriteBackBodies() {
    // Statics after movers: a body in both sets of a shape keeps its position.
    queries[BoxMovers].SetComponents(bodies.boxMovers.transforms);
    // Only the mover sets write metrics back, since static sets hold none.
    queries[BoxMovers].SetComponents(bodies.boxMovers.metrics);
    queries[BoxStatics].SetComponents(bodies.boxStatics.transforms);
    queries[CircleMovers].SetComponents(bodies.circleMovers.transforms);
    queries[CircleMovers].SetComponents(bodies.circleMovers.metrics);
    queries[CircleStatics].SetComponents(bodies.circleStatics.transforms);
}

} // namespace KV
