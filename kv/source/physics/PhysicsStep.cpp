/*
 * Advances physics bodies one step in three stages that the caller runs in order. First,
 * ApplyLinearForces and ApplyConstForces turn forces into velocities. Second, FindContacts detects
 * contacts. Third, ResolveContacts responds to them and integrates positions. Bodies live in four
 * BodySet views (box movers, box statics, circle movers, circle statics), and a ColliderRef
 * addresses each body by shape, static flag and index into its set. FindContacts fills a quadtree
 * from all four sets and tests each mover against its candidates, recording each pair key at most
 * once; contacts carry the velocities captured at that moment. ResolveContacts applies impulses
 * and corrections to the same sets, then moves every mover that no contact marked by its own
 * velocity.
 */
#include "kv/physics/PhysicsStep.h"

#include "kv/physics/CollisionResponse.h"
#include "kv/physics/CollisionTests.h"
#include "kv/physics/ForceIntegration.h"
#include "kv/transform/MathConversions.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace KV {

using namespace COMPONENT;

// Sums each mover's live linear forces, then turns every mover's total into acceleration and a
// damped velocity. expired gets one flag per force, set to 1 when AdvanceAge reports its lifetime
// used up. A force whose EntityID matches no mover slot still ages but pushes nothing.
void ApplyLinearForces(std::vector<LForce>& forces, std::vector<char>& expired,
                       const MoverView& boxMovers, const MoverView& circleMovers, float dt,
                       float damping) {
    // Totals restart at zero each step, so forces applied in earlier steps do not carry over.
    for (Metrics& m : boxMovers.metrics) m.TotalForce = KMFLOAT3(0.0f, 0.0f, 0.0f);
    for (Metrics& m : circleMovers.metrics) m.TotalForce = KMFLOAT3(0.0f, 0.0f, 0.0f);

    // One cleared flag per force; with no forces the vector is empty and the loop below still
    // updates every mover.
    expired.assign(forces.size(), 0);
    if (!forces.empty()) {
        // Targets by slot; emplace keeps the first mover of a slot, box movers first.
        std::unordered_map<std::uint32_t, Metrics*> targets;
        targets.reserve(boxMovers.entities.size() + circleMovers.entities.size());
        for (const MoverView* view : {&boxMovers, &circleMovers}) {
            for (std::size_t i = 0; i < view->entities.size(); ++i) {
                // Keyed by Entity::index, the slot that a force's EntityID is compared against.
                targets.emplace(view->entities[i].index, &view->metrics[i]);
            }
        }
        for (std::size_t k = 0; k < forces.size(); ++k) {
            LForce& force = forces[k];
            // The force is aged before it is applied, so a force whose lifetime runs out this step
            // adds nothing to the total.
            if (AdvanceAge(force.age, force.TotalLifeTime, dt)) {
                expired[k] = 1;
                continue;
            }
            const auto target = targets.find(force.EntityID);
            if (target != targets.end()) {
                KMFLOAT3& total = target->second->TotalForce;
                total = ToKm(ToGlm(total) + ToGlm(force.LinearForce));
            }
        }
    }

    for (const MoverView* view : {&boxMovers, &circleMovers}) {
        for (std::size_t i = 0; i < view->entities.size(); ++i) {
            Metrics& m = view->metrics[i];
            // properties[i] and metrics[i] belong to entities[i]; the view's three vectors must
            // share one order.
            const glm::vec3 acceleration = AccelerationFrom(ToGlm(m.TotalForce), view->properties[i].Mass);
            m.Acceleration = ToKm(acceleration);
            m.Velocity = ToKm(IntegrateVelocity(ToGlm(m.Velocity), acceleration, dt, damping));
        }
    }
}

// Sets each velocity straight from its ConstForce instead of adding to it. The velocity is
// LinearForce while the force is active and alive, and zero when it is inactive or its lifetime
// runs out this step. metrics[k] pairs with moves[k], so both vectors must come from one query in
// one order.
void ApplyConstForces(std::vector<ConstForce>& moves, std::vector<Metrics>& metrics,
                      std::vector<char>& expired, float dt) {
    expired.assign(moves.size(), 0);
    for (std::size_t k = 0; k < moves.size(); ++k) {
        ConstForce& move = moves[k];
        KMFLOAT3& velocity = metrics[k].Velocity;
        if (!move.active) {
            velocity = KMFLOAT3(0.0f, 0.0f, 0.0f);
        } else if (AdvanceAge(move.age, move.TotalLifeTime, dt)) {
            expired[k] = 1;
            velocity = KMFLOAT3(0.0f, 0.0f, 0.0f);
        } else {
            velocity = move.LinearForce;
        }
    }
}

namespace {

// Geometry of one body as the narrow phase sees it.
struct Shape {
    glm::vec3 centre;
    glm::vec2 half; // box half extents; a circle's radius in both
    glm::vec3 velocity;
    bool isCircle;
};

// Only x and y take the offset; z is the transform's own.
glm::vec3 CentreOf(const Transform& t, const KMFLOAT3& offset) {
    return {t.position.x + offset.x, t.position.y + offset.y, t.position.z};
}

// Builds narrow-phase geometry for body i of a set. Velocity is read only for movers, because
// static sets carry no metrics and get zero velocity.
template <class S>
Shape ShapeOf(const BodySet<S>& set, std::size_t i, bool mover) {
    Shape shape;
    if constexpr (std::is_same_v<S, AABB>) {
        shape.centre = CentreOf(set.transforms[i], set.shapes[i].PositionOffset);
        shape.half = {set.shapes[i].HalfWidth, set.shapes[i].HalfHeight};
        shape.isCircle = false;
    } else {
        shape.centre = CentreOf(set.transforms[i], set.shapes[i].PositionOffset);
        shape.half = {set.shapes[i].Radius, set.shapes[i].Radius};
        shape.isCircle = true;
    }
    shape.velocity = mover ? ToGlm(set.metrics[i].Velocity) : glm::vec3(0.0f);
    return shape;
}

// Dispatches a ColliderRef to its set by shape and static flag; ref.index must lie within that
// set.
Shape ShapeOf(const BodySets& bodies, const ColliderRef& ref) {
    const std::size_t i = static_cast<std::size_t>(ref.index);
    if (ref.shape == ColliderBox) {
        return ref.isStatic ? ShapeOf(bodies.boxStatics, i, false) : ShapeOf(bodies.boxMovers, i, true);
    }
    return ref.isStatic ? ShapeOf(bodies.circleStatics, i, false) : ShapeOf(bodies.circleMovers, i, true);
}

const PhyObjProperties& PropertiesOf(const BodySets& bodies, const ColliderRef& ref) {
    const std::size_t i = static_cast<std::size_t>(ref.index);
    if (ref.shape == ColliderBox) {
        return ref.isStatic ? bodies.boxStatics.properties[i] : bodies.boxMovers.properties[i];
    }
    return ref.isStatic ? bodies.circleStatics.properties[i] : bodies.circleMovers.properties[i];
}

// Inserts each body as its bounding rectangle, centre minus and plus half. Each entry is tagged
// with the entity slot and a ColliderRef whose index is i. mover=false avoids reading metrics,
// which statics lack.
template <class S>
void InsertSet(QuadTree& tree, const BodySet<S>& set, ColliderRef ref) {
    for (std::size_t i = 0; i < set.Size(); ++i) {
        const Shape shape = ShapeOf(set, i, false);
        ref.index = i;
        const glm::vec2 centre(shape.centre);
        tree.Insert(set.entities[i].index, ref, centre - shape.half, centre + shape.half);
    }
}

// Runs the test the two shapes call for and appends the contact. Between a box
// and a circle the box is always A.
void TestPair(std::uint32_t slotM, const ColliderRef& refM, const Shape& m, std::uint32_t slotC,
              const ColliderRef& refC, const Shape& c, std::vector<CollisionContact>& contacts) {
    CollisionContact contact;
    bool hit = false;
    bool moverIsA = true;
    if (!m.isCircle && !c.isCircle) {
        hit = BoxVsBox(glm::vec2(m.centre), m.half, glm::vec2(c.centre), c.half, contact.normal, contact.depth);
    } else if (m.isCircle && c.isCircle) {
        hit = CircleVsCircle(m.centre, m.half.x, c.centre, c.half.x, contact.normal, contact.depth);
    } else if (!m.isCircle) {
        const glm::vec2 box(m.centre);
        hit = CircleVsAABB(c.centre, c.half.x, box - m.half, box + m.half, contact.normal, contact.depth);
    } else {
        const glm::vec2 box(c.centre);
        hit = CircleVsAABB(m.centre, m.half.x, box - c.half, box + c.half, contact.normal, contact.depth);
        moverIsA = false;
    }
    if (!hit) {
        return;
    }
    if (moverIsA) {
        contact.entityA = slotM, contact.velocityA = m.velocity, contact.colliderA = refM;
        contact.entityB = slotC, contact.velocityB = c.velocity, contact.colliderB = refC;
    } else {
        contact.entityA = slotC, contact.velocityA = c.velocity, contact.colliderA = refC;
        contact.entityB = slotM, contact.velocityB = m.velocity, contact.colliderB = refM;
    }
    contacts.push_back(contact);
}

// True when two rectangles are apart by more than rounding could bridge;
// touching or nearly touching shapes go on to their exact test.
bool ClearlyApart(glm::vec2 minA, glm::vec2 maxA, glm::vec2 minB, glm::vec2 maxB) {
    const glm::vec2 gapAB = minB - maxA;
    const glm::vec2 gapBA = minA - maxB;
    // The tolerance grows with coordinate size. For x spans 0..2 and 5..6, scale.x is 2+6=8,
    // tolerance is 1e-4*9=0.0009, and gapAB.x=3 exceeds it, so the pair is clearly apart.
    const glm::vec2 scale = glm::max(glm::abs(minA), glm::abs(maxA)) + glm::max(glm::abs(minB), glm::abs(maxB));
    const glm::vec2 tolerance = 1e-4f * (glm::vec2(1.0f) + scale);
    return gapAB.x > tolerance.x || gapBA.x > tolerance.x || gapAB.y > tolerance.y || gapBA.y > tolerance.y;
}

// The smaller slot goes in the high 32 bits, so (3,7) and (7,3) give the same key and a pair met
// from either mover loop is tested once.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32 | b) : (std::uint64_t{b} << 32 | a);
}

// For each mover of one set, retrieves the quadtree candidates near its rectangle and runs
// TestPair on those that pass the self, layer, gap and pair-key filters. candidates is a reused
// buffer, cleared per mover.
template <class S>
void FindContactsOf(const QuadTree& tree, const BodySets& bodies, const BodySet<S>& movers,
                    ColliderRef refM, std::unordered_set<std::uint64_t>& tested,
                    std::vector<QuadTreeResult>& candidates, std::vector<CollisionContact>& contacts) {
    for (std::size_t i = 0; i < movers.Size(); ++i) {
        refM.index = i;
        const std::uint32_t slotM = movers.entities[i].index;
        const Shape m = ShapeOf(movers, i, true);
        const glm::vec2 minM = glm::vec2(m.centre) - m.half;
        const glm::vec2 maxM = glm::vec2(m.centre) + m.half;
        candidates.clear();
        tree.Retrieve(candidates, slotM, minM, maxM);
        const std::int32_t layerM = movers.properties[i].Layer;
        for (const QuadTreeResult& candidate : candidates) {
            if (candidate.entity == slotM) {
                continue;
            }
            const std::int32_t layerC = PropertiesOf(bodies, candidate.collider).Layer;
            // Layer 0 meets every layer, and two nonzero layers meet only when equal: layers 0 and
            // 3 are tested, layers 2 and 3 are skipped.
            if (layerM != 0 && layerC != 0 && layerM != layerC) {
                continue;
            }
            // Bodies whose rectangles are clearly apart fail every test, whichever
            // loop would test them, so they need no entry in the pair set; most
            // candidates of a crowded cell end here.
            if (ClearlyApart(minM, maxM, candidate.min, candidate.max)) {
                continue;
            }
            // A pair that fails its test stays marked: it is not tried again this step.
            if (!tested.insert(PairKey(slotM, candidate.entity)).second) {
                continue;
            }
            TestPair(slotM, refM, m, candidate.entity, candidate.collider,
                     ShapeOf(bodies, candidate.collider), contacts);
        }
    }
}

} // namespace

// Rebuilds the tree from scratch each call, so it holds this step's positions, then queries it
// from movers only. Statics never query, so static-static pairs are never tested. A box-mover and
// circle-mover pair is found in the box loop, and the circle loop then skips it by its key.
void FindContacts(QuadTree& tree, const BodySets& bodies, std::vector<CollisionContact>& contacts) {
    tree.Clear();
    InsertSet(tree, bodies.boxMovers, {ColliderBox, 0, 0});
    // A middle value of 1 marks the static sets; the index is filled per body.
    InsertSet(tree, bodies.boxStatics, {ColliderBox, 1, 0});
    InsertSet(tree, bodies.circleMovers, {ColliderCircle, 0, 0});
    InsertSet(tree, bodies.circleStatics, {ColliderCircle, 1, 0});

    // The pair set lives for this call only, so every pair may be tested afresh next step.
    std::unordered_set<std::uint64_t> tested;
    std::vector<QuadTreeResult> candidates;
    FindContactsOf(tree, bodies, bodies.boxMovers, {ColliderBox, 0, 0}, tested, candidates, contacts);
    FindContactsOf(tree, bodies, bodies.circleMovers, {ColliderCircle, 0, 0}, tested, candidates, contacts);
}

namespace {

// A body of a contact as the response sees it: its current copies.
struct BodyRef {
    Entity entity;
    const PhyObjProperties* properties = nullptr;
    Transform* transform = nullptr;
    Metrics* metrics = nullptr; // null for a static
    // Points at this mover's flag in the resolved vector of its shape.
    char* resolved = nullptr;   // null for a static
    bool isStatic = false;
};

// Builds a BodyRef from pointers into the set's vectors; they stay valid only while those vectors
// are not resized, and ResolveContacts resizes none.
template <class S>
BodyRef RefOf(BodySet<S>& set, std::size_t i, bool isStatic, std::vector<char>& resolved) {
    BodyRef ref;
    ref.entity = set.entities[i];
    ref.properties = &set.properties[i];
    ref.transform = &set.transforms[i];
    ref.isStatic = isStatic;
    if (!isStatic) {
        ref.metrics = &set.metrics[i];
        ref.resolved = &resolved[i];
    }
    return ref;
}

BodyRef RefOf(BodySets& bodies, const ColliderRef& ref, std::vector<char>& resolvedBoxes,
              std::vector<char>& resolvedCircles) {
    const std::size_t i = static_cast<std::size_t>(ref.index);
    if (ref.shape == ColliderBox) {
        return ref.isStatic ? RefOf(bodies.boxStatics, i, true, resolvedBoxes)
                            : RefOf(bodies.boxMovers, i, false, resolvedBoxes);
    }
    return ref.isStatic ? RefOf(bodies.circleStatics, i, true, resolvedCircles)
                        : RefOf(bodies.circleMovers, i, false, resolvedCircles);
}

// Applies one side's share of a contact: sign -1 for A, +1 for B.
void Respond(const BodyRef& body, float inverseMass, const ContactImpulse& response,
             const glm::vec3& normal, float sign, float dt) {
    glm::vec3 velocity = ToGlm(body.metrics->Velocity);
    // With inverse mass 0.5, impulse 4, normal (1,0,0) and sign -1, the velocity changes by
    // (-2,0,0).
    velocity += sign * inverseMass * response.impulse * normal;
    body.metrics->Velocity = ToKm(velocity);
    // The body is moved here by the new velocity plus the correction, which is why Integrate skips
    // bodies marked resolved.
    const glm::vec3 position =
        ToGlm(body.transform->position) + dt * velocity + sign * inverseMass * response.correction * normal;
    body.transform->position = ToKm(position);
}

// Moves each mover that no contact marked resolved by dt times its velocity; the marked ones were
// moved in Respond.
template <class S>
void Integrate(BodySet<S>& movers, const std::vector<char>& resolved, float dt) {
    for (std::size_t i = 0; i < movers.Size(); ++i) {
        if (!resolved[i]) {
            KMFLOAT3& p = movers.transforms[i].position;
            p = ToKm(ToGlm(p) + dt * ToGlm(movers.metrics[i].Velocity));
        }
    }
}

} // namespace

// Handles contacts in list order, each reading the current copies that earlier contacts may
// already have changed. A static body, or a mover with ResolveCollisiion false, is never moved by
// a contact; it is still reported, and that mover is left for Integrate.
void ResolveContacts(BodySets& bodies, const std::vector<CollisionContact>& contacts, float dt,
                     const CollisionReporter& report) {
    std::vector<char> resolvedBoxes(bodies.boxMovers.Size(), 0);
    std::vector<char> resolvedCircles(bodies.circleMovers.Size(), 0);

    for (const CollisionContact& contact : contacts) {
        // The impulse works from the velocities captured when the contact was
        // found; the updates below apply to the bodies' current copies.
        const float vn = glm::dot(contact.velocityB - contact.velocityA, contact.normal);
        // A positive relative speed along the normal skips the contact entirely: no impulse, no
        // report, no resolved flag.
        if (vn > 0.0f) {
            continue;
        }
        const BodyRef a = RefOf(bodies, contact.colliderA, resolvedBoxes, resolvedCircles);
        const BodyRef b = RefOf(bodies, contact.colliderB, resolvedBoxes, resolvedCircles);
        const bool moveA = !a.isStatic && a.properties->ResolveCollisiion;
        const bool moveB = !b.isStatic && b.properties->ResolveCollisiion;
        if (moveA) *a.resolved = 1;
        if (moveB) *b.resolved = 1;

        // The lower restitution wins, so 0.8 against 0.2 gives 0.2.
        const float restitution = std::min(a.properties->Restitution, b.properties->Restitution);
        const float invA = InverseMass(a.properties->Mass);
        const float invB = InverseMass(b.properties->Mass);
        const ContactImpulse response = ComputeContactImpulse(vn, restitution, invA, invB, contact.depth);
        if (moveA) Respond(a, invA, response, contact.normal, -1.0f, dt);
        if (moveB) Respond(b, invB, response, contact.normal, 1.0f, dt);

        // An empty reporter publishes nothing.
        if (report) {
            report({a.entity, b.entity, a.isStatic, b.isStatic, a.properties->Layer, b.properties->Layer});
        }
    }

    // Runs after every contact, so the resolved flags are complete.
    Integrate(bodies.boxMovers, resolvedBoxes, dt);
    Integrate(bodies.circleMovers, resolvedCircles, dt);
}

} // namespace KV
