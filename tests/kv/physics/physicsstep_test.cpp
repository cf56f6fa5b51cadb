/*
 * Runs the free functions of one physics step directly on hand-built component arrays, with no
 * entity store. World fills the four BodySets (box and circle movers, box and circle statics)
 * through AddBody. Contacts runs FindContacts on a fresh QuadTree, and Step passes those contacts
 * to ResolveContacts, collecting each CollisionReport through its callback. ForceWorld holds
 * parallel box and circle arrays for ApplyLinearForces, and ApplyConstForces is called on plain
 * vectors. Within Step, contacts are always taken from positions as they stand, and only then does
 * resolution change the velocities and positions of the same BodySets.
 */
#include "kv/physics/PhysicsStep.h"
#include "kv/physics/CollisionTests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

namespace {

using namespace KV::COMPONENT;
using KV::BodySet;
using KV::BodySets;
using KV::Entity;
using KV::KMFLOAT3;

// One step at 60 per second. Expected values below, such as the damping factor 1 - 0.01 * kDt, are
// built from this same float.
constexpr float kDt = 1.0f / 60.0f;

// Generation defaults to 0 because most tests match bodies and forces by slot only.
Entity Id(std::uint32_t slot, std::uint32_t generation = 0) { return Entity{slot, generation}; }

// Appends one body to every parallel array of the set, so index i names the same body in entities,
// transforms, properties and shapes. Metrics are pushed only when a velocity is given, so mover
// sets must always get one and static sets never, or metrics fall out of step with the other
// arrays.
template <class S>
void AddBody(BodySet<S>& set, Entity id, KMFLOAT3 position, const S& shape, PhyObjProperties props,
             const KMFLOAT3* velocity) {
    set.entities.push_back(id);
    // Zero rotation and unit scale, so the shape's extents are used as given.
    set.transforms.push_back(Transform(position, {0, 0, 0}, {1, 1, 1}));
    set.properties.push_back(props);
    set.shapes.push_back(shape);
    if (velocity != nullptr) set.metrics.push_back(Metrics(*velocity));
}

// A square box whose two half extents are both half, with the last argument at zero.
AABB Box(float half) { return AABB(half, half, {0, 0, 0}); }
// Only Radius is set; every other field of the BC keeps its default.
BC Circle(float radius) {
    BC c;
    c.Radius = radius;
    return c;
}
// The defaults are mass 1, restitution 0, layer 0 (which meets every layer) and collision
// resolution on.
PhyObjProperties Props(float mass = 1, float restitution = 0, std::int32_t layer = 0, bool resolve = true) {
    return PhyObjProperties(mass, restitution, layer, resolve);
}

// Contacts and Step each build their own QuadTree, so only the BodySets carry state from one call
// to the next.
struct World {
    BodySets bodies;
    void BoxMover(Entity id, KMFLOAT3 p, KMFLOAT3 v, float half = 1, PhyObjProperties props = Props()) {
        AddBody(bodies.boxMovers, id, p, Box(half), props, &v);
    }
    void BoxStatic(Entity id, KMFLOAT3 p, float half = 1, PhyObjProperties props = Props()) {
        AddBody(bodies.boxStatics, id, p, Box(half), props, nullptr);
    }
    void CircleMover(Entity id, KMFLOAT3 p, KMFLOAT3 v, float radius = 1, PhyObjProperties props = Props()) {
        AddBody(bodies.circleMovers, id, p, Circle(radius), props, &v);
    }
    void CircleStatic(Entity id, KMFLOAT3 p, float radius = 1, PhyObjProperties props = Props()) {
        AddBody(bodies.circleStatics, id, p, Circle(radius), props, nullptr);
    }

    // A default QuadTree covers -2000..2000 on both axes, as the quadtree tests check, so bodies
    // beyond that stay in its root.
    std::vector<KV::CollisionContact> Contacts() {
        KV::QuadTree tree;
        std::vector<KV::CollisionContact> contacts;
        KV::FindContacts(tree, bodies, contacts);
        return contacts;
    }

    // dt 0 is allowed. Resolution still pushes bodies apart and reports, but nothing integrates.
    std::vector<KV::CollisionReport> Step(float dt = kDt) {
        const auto contacts = Contacts();
        std::vector<KV::CollisionReport> reports;
        KV::ResolveContacts(bodies, contacts, dt, [&](const KV::CollisionReport& r) { reports.push_back(r); });
        return reports;
    }
};

// ---- forces -------------------------------------------------------------

struct ForceWorld {
    // Box and circle movers are kept apart: index i in boxIds, boxMetrics and boxProps is the same
    // body, and likewise for the circle arrays.
    std::vector<Entity> boxIds, circleIds;
    std::vector<Metrics> boxMetrics, circleMetrics;
    std::vector<PhyObjProperties> boxProps, circleProps;
    std::vector<LForce> forces;
    // After Run this holds one flag per force, in force order, with 1 for a force whose life ended
    // this step.
    std::vector<char> expired;

    // 0.01 is the linear damping. At kDt a velocity of 6 is scaled to 6 * (1 - 0.01/60), about
    // 5.999.
    void Run(float dt = kDt) {
        KV::ApplyLinearForces(forces, expired, {boxIds, boxMetrics, boxProps}, {circleIds, circleMetrics, circleProps},
                              dt, 0.01f);
    }
};

// EntityID takes only the slot, so a force reaches a slot whatever its generation. age lets a test
// start a force part way through its life.
LForce Force(KMFLOAT3 f, std::uint32_t target, float life, float age = 0) {
    LForce force;
    force.LinearForce = f;
    force.EntityID = target;
    force.TotalLifeTime = life;
    force.age = age;
    return force;
}

TEST(LinearForcesTest, ForcesSumOnTheirTargetAndExpireUnapplied) {
    ForceWorld w;
    w.boxIds = {Id(1), Id(2, 5)};
    w.boxMetrics = {Metrics(), Metrics()};
    w.boxProps = {Props(2), Props(1)};
    w.circleIds = {Id(3), Id(2)}; // slot 2 is also a box mover: the box wins
    w.circleMetrics = {Metrics(), Metrics()};
    w.circleProps = {Props(1), Props(1)};
    w.forces = {
        Force({6, 0, 0}, 1, 1),      // two live forces on the same target add up
        Force({0, 4, 0}, 1, 1),
        Force({100, 0, 0}, 1, 0),    // life time 0: expires in its first step, never applied
        Force({0, 0, 3}, 2, 1),      // slot 2, whatever the generation: the box mover
        Force({1, 0, 0}, 3, 1, 0.99f), // reaches its life time in this step
        Force({5, 5, 5}, 42, 1),     // no such mover: ages without effect
    };
    w.boxMetrics[0].TotalForce = {9, 9, 9}; // rebuilt every step
    w.Run();

    // The life-0 force and the one at age 0.99 (0.99 + kDt is past 1) end this step. The force on
    // slot 42 lives on even though it hits nothing.
    EXPECT_EQ(w.expired, (std::vector<char>{0, 0, 1, 0, 1, 0}));
    // The expired force also aged by one dt, so ageing comes before the expiry check.
    EXPECT_FLOAT_EQ(w.forces[0].age, kDt);
    EXPECT_FLOAT_EQ(w.forces[2].age, kDt);

    // Body a has mass 2: forces 6 and 4 sum to (6, 4, 0), giving acceleration (3, 2, 0).
    const Metrics& a = w.boxMetrics[0];
    EXPECT_FLOAT_EQ(a.TotalForce.x, 6);
    EXPECT_FLOAT_EQ(a.TotalForce.y, 4);
    EXPECT_FLOAT_EQ(a.TotalForce.z, 0);
    EXPECT_FLOAT_EQ(a.Acceleration.x, 3);
    EXPECT_FLOAT_EQ(a.Acceleration.y, 2);
    // From rest, the velocity gains a * dt = 3 * kDt, and the damping factor then applies to that
    // new velocity.
    EXPECT_FLOAT_EQ(a.Velocity.x, 3 * kDt * (1 - 0.01f * kDt));
    // The force on slot 2 lands on the box with generation 5, never on circle slot 2.
    EXPECT_FLOAT_EQ(w.boxMetrics[1].TotalForce.z, 3);
    EXPECT_FLOAT_EQ(w.circleMetrics[1].TotalForce.z, 0);
    // Circle slot 3's only force ended in this step and was not applied.
    EXPECT_FLOAT_EQ(w.circleMetrics[0].TotalForce.x, 0);
}

TEST(LinearForcesTest, DampingZeroMassAndTimeScaleZero) {
    ForceWorld w;
    w.boxIds = {Id(1), Id(2)};
    w.boxMetrics = {Metrics({6, 0, -3}), Metrics({1, 1, 1})};
    // The second box has mass 0 and is the target of the force of 10.
    w.boxProps = {Props(1), Props(0)};
    w.forces = {Force({10, 0, 0}, 2, 1)};
    w.Run();
    // No force: v * (1 - 0.01 dt).
    EXPECT_FLOAT_EQ(w.boxMetrics[0].Velocity.x, 6 * (1 - 0.01f * kDt));
    // Mass 0: no acceleration, never a division by zero.
    EXPECT_EQ(w.boxMetrics[1].Acceleration.x, 0.0f);
    EXPECT_TRUE(std::isfinite(w.boxMetrics[1].Velocity.x));
    // With mass 0 the force adds no velocity, so only damping changes the starting 1.
    EXPECT_FLOAT_EQ(w.boxMetrics[1].Velocity.x, 1 * (1 - 0.01f * kDt));

    // Time scale 0: nothing ages, nothing moves.
    ForceWorld paused;
    paused.boxIds = {Id(1)};
    paused.boxMetrics = {Metrics({2, 0, 0})};
    paused.boxProps = {Props(1)};
    paused.forces = {Force({10, 0, 0}, 1, 0.5f, 0.25f)};
    paused.Run(0);
    EXPECT_EQ(paused.expired, std::vector<char>{0});
    EXPECT_EQ(paused.forces[0].age, 0.25f);
    EXPECT_EQ(paused.boxMetrics[0].Velocity.x, 2.0f);
    EXPECT_EQ(paused.boxMetrics[0].TotalForce.x, 10.0f);
}

TEST(ConstForcesTest, MovesSetTheVelocityUntilTheirTimeIsUp) {
    // The velocity a move sets is its second argument divided by its time: {10, 20, 0} over 1
    // gives (10, 20).
    ConstForce inactive({0, 0, 0}, {10, 0, 0}, 1);
    inactive.active = false;
    ConstForce live({0, 0, 0}, {10, 20, 0}, 1);
    ConstForce ending({0, 0, 0}, {10, 0, 0}, 1);
    // One more kDt carries this age past its time of 1.
    ending.age = 1 - kDt / 2;
    ConstForce noTime({0, 0, 0}, {10, 0, 0}, 0);

    std::vector<ConstForce> moves = {inactive, live, ending, noTime};
    // Each body starts at velocity 7, so a velocity that is set or cleared shows in the checks.
    std::vector<Metrics> metrics(4, Metrics({7, 7, 7}));
    std::vector<char> expired;
    KV::ApplyConstForces(moves, metrics, expired, kDt);

    // The inactive, ending and zero-time moves all leave velocity 0 rather than 7; only the live
    // move sets it.
    EXPECT_EQ(expired, (std::vector<char>{0, 0, 1, 1}));
    EXPECT_EQ(metrics[0].Velocity.x, 0.0f);
    EXPECT_EQ(moves[0].age, 0.0f); // an inactive move does not age
    EXPECT_EQ(metrics[1].Velocity.x, 10.0f);
    EXPECT_EQ(metrics[1].Velocity.y, 20.0f);
    EXPECT_FLOAT_EQ(moves[1].age, kDt);
    EXPECT_EQ(metrics[2].Velocity.x, 0.0f);
    EXPECT_EQ(metrics[3].Velocity.x, 0.0f);

    // Time scale 0: the move neither ages nor ends, but still sets the velocity.
    std::vector<ConstForce> paused = {live};
    std::vector<Metrics> pausedMetrics(1);
    // expired is reused, and the call leaves exactly one flag per move.
    KV::ApplyConstForces(paused, pausedMetrics, expired, 0);
    EXPECT_EQ(expired, std::vector<char>{0});
    EXPECT_EQ(paused[0].age, 0.0f);
    EXPECT_EQ(pausedMetrics[0].Velocity.x, 10.0f);
}

// ---- broad phase and contacts -------------------------------------------

TEST(FindContactsTest, EachPairOnceAndTheBoxIsAlwaysA) {
    World w;
    w.CircleMover(Id(1), {0, 0, 0}, {0, 0, 0}, 1);
    // Box 2 spans 0.5..2.5 and overlaps the radius-1 circle at the origin, and box 3 mirrors it on
    // the left. Between the two boxes, -0.5..0.5 is empty.
    w.BoxMover(Id(2), {1.5f, 0, 0}, {0, 0, 0}, 1);
    w.BoxMover(Id(3), {-1.5f, 0, 0}, {0, 0, 0}, 1);
    const auto contacts = w.Contacts();
    // Box movers look first: 2 against 1, 3 against 1; the circle's loop finds
    // both pairs already tested. 2 and 3 are apart.
    ASSERT_EQ(contacts.size(), 2u);
    for (const auto& c : contacts) {
        EXPECT_EQ(c.colliderA.shape, KV::ColliderBox);
        EXPECT_EQ(c.colliderB.shape, KV::ColliderCircle);
        EXPECT_EQ(c.entityB, 1u);
    }
    EXPECT_EQ(contacts[0].entityA, 2u);
    EXPECT_FLOAT_EQ(contacts[0].normal.x, -1); // from the box towards the circle
    EXPECT_EQ(contacts[1].entityA, 3u);
    EXPECT_FLOAT_EQ(contacts[1].normal.x, 1);

    // A circle mover against a static box: found in the circle's loop, the box is still A.
    World s;
    // The circle reaches down to y 1.5 and the box of half 2 reaches up to y 2, so the depth is
    // 0.5.
    s.CircleMover(Id(1), {0, 2.5f, 0}, {0, -1, 0}, 1);
    s.BoxStatic(Id(2), {0, 0, 0}, 2);
    const auto c2 = s.Contacts();
    ASSERT_EQ(c2.size(), 1u);
    EXPECT_EQ(c2[0].entityA, 2u);
    EXPECT_EQ(c2[0].colliderA.isStatic, 1);
    // A static has no Metrics, so its side of the contact carries zero velocity.
    EXPECT_EQ(c2[0].velocityA, glm::vec3(0));
    EXPECT_EQ(c2[0].velocityB, glm::vec3(0, -1, 0));
    EXPECT_FLOAT_EQ(c2[0].normal.y, 1);
    EXPECT_FLOAT_EQ(c2[0].depth, 0.5f);
}

TEST(FindContactsTest, StaticsLayersAndDoubleMembership) {
    World statics;
    statics.BoxStatic(Id(1), {0, 0, 0});
    statics.BoxStatic(Id(2), {0.5f, 0, 0});
    statics.CircleStatic(Id(3), {0, 0, 0});
    // Static against static never makes a contact, even when the bodies overlap.
    EXPECT_TRUE(statics.Contacts().empty());

    struct Case {
        std::int32_t layerM, layerC;
        bool meet;
    };
    // Layer 0 meets any layer, and two non-zero layers meet only when they are equal.
    for (const Case c : {Case{0, 0, true}, Case{0, 3, true}, Case{3, 0, true}, Case{3, 3, true}, Case{3, 4, false}}) {
        World w;
        w.BoxMover(Id(1), {0, 0, 0}, {0, 0, 0}, 1, Props(1, 0, c.layerM));
        w.BoxStatic(Id(2), {0.5f, 0, 0}, 1, Props(1, 0, c.layerC));
        EXPECT_EQ(w.Contacts().size(), c.meet ? 1u : 0u) << c.layerM << " vs " << c.layerC;
    }

    // A body that is both a mover and a static (Metrics, no tag) is stored twice:
    // it never meets itself, and another mover tests it once.
    World both;
    both.BoxMover(Id(1), {0, 0, 0}, {0, 0, 0});
    both.BoxStatic(Id(1), {0, 0, 0});
    both.BoxMover(Id(2), {0.5f, 0, 0}, {0, 0, 0});
    const auto contacts = both.Contacts();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].entityA, 1u);
    EXPECT_EQ(contacts[0].entityB, 2u);
}

TEST(FindContactsTest, ManyBodiesAcrossTheTreeGiveEachPairOnce) {
    World w;
    std::uint32_t slot = 1;
    for (int i = 0; i < 40; ++i) {
        // (i * 37) % 200 - 100 lies in -100..99, which times 18 gives -1800..1782, inside the
        // default bounds.
        const float x = static_cast<float>((i * 37) % 200 - 100) * 18.0f;
        const float y = static_cast<float>((i * 53) % 200 - 100) * 18.0f;
        w.BoxMover(Id(slot++), {x, y, 0}, {0, 0, 0}, 30);
        w.CircleMover(Id(slot++), {x + 25, y - 10, 0}, {0, 0, 0}, 20);
        // Swapping x and y scatters the statics differently from the movers.
        w.BoxStatic(Id(slot++), {y, x, 0}, 25);
    }
    const auto contacts = w.Contacts();
    // Every contact's pair overlaps, and no pair appears twice.
    std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
    for (const auto& c : contacts) {
        // Pairs are keyed (min, max), so the same pair found as A-B and again as B-A counts as a
        // duplicate.
        EXPECT_TRUE(seen.insert({std::min(c.entityA, c.entityB), std::max(c.entityA, c.entityB)}).second);
    }
    // Each box mover overlaps its own circle (centres 26.9 apart, reach ~50).
    std::size_t ownCircle = 0;
    // Slots come in threes: s is the box mover, s + 1 its circle and s + 2 the static, so stepping
    // by 3 visits each box mover once.
    for (std::uint32_t s = 1; s < slot; s += 3) ownCircle += seen.count({s, s + 1});
    EXPECT_EQ(ownCircle, 40u);
}

// The tree finds exactly the pairs a plain all-pairs loop finds: at least one
// mover, different slots, layers that meet, shapes that overlap.
TEST(FindContactsTest, RandomWorldsFindTheSamePairsAsAnAllPairsLoop) {
    struct Body {
        std::uint32_t slot;
        bool mover;
        bool circle;
        glm::vec2 centre;
        float half;
        std::int32_t layer;
    };
    // Total expected pairs over all seeds, checked at the end so the comparison cannot pass on
    // empty worlds.
    std::size_t overlaps = 0;
    for (std::uint32_t seed = 1; seed <= 25; ++seed) {
        std::mt19937 random(seed);
        const auto uniform = [&random](float low, float high) {
            return std::uniform_real_distribution<float>(low, high)(random);
        };
        World w;
        std::vector<Body> all;
        // From 28 bodies for seed 1 up to 220 for seed 25.
        const int count = 20 + static_cast<int>(seed) * 8;
        // Crowded worlds split the tree deeply; wide ones reach past its bounds.
        const float reach = seed % 3 == 0 ? 2600.0f : 600.0f;
        for (int i = 0; i < count; ++i) {
            // Braced initializers are evaluated left to right, so the random draws for each body
            // come in a fixed order per seed.
            Body b{static_cast<std::uint32_t>(i + 1), random() % 2 == 0, random() % 2 == 0,
                   {uniform(-reach, reach), uniform(-reach, reach)}, uniform(2.0f, 90.0f),
                   static_cast<std::int32_t>(random() % 3)};
            const KMFLOAT3 p{b.centre.x, b.centre.y, 0};
            const PhyObjProperties props = Props(1, 0, b.layer);
            if (b.mover && b.circle) w.CircleMover(Id(b.slot), p, {0, 0, 0}, b.half, props);
            if (b.mover && !b.circle) w.BoxMover(Id(b.slot), p, {0, 0, 0}, b.half, props);
            if (!b.mover && b.circle) w.CircleStatic(Id(b.slot), p, b.half, props);
            if (!b.mover && !b.circle) w.BoxStatic(Id(b.slot), p, b.half, props);
            all.push_back(b);
        }

        std::set<std::pair<std::uint32_t, std::uint32_t>> expected;
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const Body& a = all[i];
                const Body& b = all[j];
                if (!a.mover && !b.mover) continue;
                if (a.layer != 0 && b.layer != 0 && a.layer != b.layer) continue;
                glm::vec3 normal;
                float depth = 0;
                bool hit = false;
                // half serves as both half extents of a box and as the radius of a circle.
                const glm::vec2 ha(a.half), hb(b.half);
                if (!a.circle && !b.circle) {
                    hit = KV::BoxVsBox(a.centre, ha, b.centre, hb, normal, depth);
                } else if (a.circle && b.circle) {
                    hit = KV::CircleVsCircle(glm::vec3(a.centre, 0), a.half, glm::vec3(b.centre, 0), b.half, normal,
                                             depth);
                } else {
                    // CircleVsAABB takes the box as min and max corners, its centre minus and plus
                    // half.
                    const Body& box = a.circle ? b : a;
                    const Body& circle = a.circle ? a : b;
                    hit = KV::CircleVsAABB(glm::vec3(circle.centre, 0), circle.half, box.centre - glm::vec2(box.half),
                                           box.centre + glm::vec2(box.half), normal, depth);
                }
                // Slots grow with i, so a.slot < b.slot already matches the (min, max) key of
                // found pairs.
                if (hit) expected.insert({a.slot, b.slot});
            }
        }

        std::set<std::pair<std::uint32_t, std::uint32_t>> found;
        for (const auto& c : w.Contacts()) {
            EXPECT_TRUE(found.insert({std::min(c.entityA, c.entityB), std::max(c.entityA, c.entityB)}).second)
                << "seed " << seed << ": pair " << c.entityA << "-" << c.entityB << " twice";
        }
        EXPECT_EQ(found, expected) << "seed " << seed;
        overlaps += expected.size();
    }
    EXPECT_GT(overlaps, 200u) << "the worlds are too sparse to compare";
}

// ---- response -----------------------------------------------------------

TEST(ResolveContactsTest, RestitutionTakesTheSmallerValue) {
    struct Case {
        float restA, restB, expectedVx;
    };
    // Two equal boxes meeting head on at 1 and -1, inverse masses 1 each.
    for (const Case c : {Case{0, 1, 0}, Case{1, 0, 0}, Case{1, 1, -1}, Case{0.5f, 1, -0.5f}}) {
        World w;
        w.BoxMover(Id(1), {0, 0, 0}, {1, 0, 0}, 1, Props(1, c.restA));
        // At 1.9 apart with half 1 each, the boxes overlap by 0.1.
        w.BoxMover(Id(2), {1.9f, 0, 0}, {-1, 0, 0}, 1, Props(1, c.restB));
        const auto reports = w.Step();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NEAR(w.bodies.boxMovers.metrics[0].Velocity.x, c.expectedVx, 1e-5f);
        EXPECT_NEAR(w.bodies.boxMovers.metrics[1].Velocity.x, -c.expectedVx, 1e-5f);
    }
}

TEST(ResolveContactsTest, MassOfTheStaticShapesTheImpulse) {
    struct Case {
        float staticMass;
        float expectedVx;
    };
    // A box mover of mass 1 hits a static box at 2 per second, restitution 1.
    for (const Case c : {Case{0, -2}, Case{1, 0}}) {
        World w;
        w.BoxMover(Id(1), {0, 0, 0}, {2, 0, 0}, 1, Props(1, 1));
        w.BoxStatic(Id(2), {1.5f, 0, 0}, 1, Props(c.staticMass, 1));
        const auto reports = w.Step();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NEAR(w.bodies.boxMovers.metrics[0].Velocity.x, c.expectedVx, 1e-5f) << c.staticMass;
        EXPECT_EQ(w.bodies.boxStatics.transforms[0].position.x, 1.5f); // statics never move
        EXPECT_TRUE(reports[0].staticB);
        EXPECT_FALSE(reports[0].staticA);
    }
}

TEST(ResolveContactsTest, PositionCorrectionAndIntegration) {
    World w;
    // Depth 0.51 between two boxes of mass 1 at rest: c = 0.8 * 0.5 / 2 each way.
    w.BoxMover(Id(1), {0, 0, 0}, {0, 0, 0});
    w.BoxMover(Id(2), {1.49f, 0, 0}, {0, 0, 0});
    w.BoxMover(Id(3), {100, 0, 0}, {6, 0, 0}); // free: moves once by dt * v
    w.Step();
    // -0.2 is 0.8 * (0.51 - 0.01) / 2: 0.01 of the depth is left uncorrected, and each box takes
    // half the rest.
    EXPECT_NEAR(w.bodies.boxMovers.transforms[0].position.x, -0.2f, 1e-5f);
    EXPECT_NEAR(w.bodies.boxMovers.transforms[1].position.x, 1.69f, 1e-5f);
    // The resting pair gains no velocity from the correction. Only the free box integrates.
    EXPECT_NEAR(w.bodies.boxMovers.transforms[2].position.x, 100 + 6 * kDt, 1e-4f);
}

TEST(ResolveContactsTest, TouchingCirclesGetAnImpulseButNoCorrection) {
    World w;
    // Centres 2 apart with radius 1 each, so the circles just touch with depth 0.
    w.CircleMover(Id(1), {0, 0, 0}, {1, 0, 0});
    w.CircleMover(Id(2), {2, 0, 0}, {0, 0, 0});
    const auto reports = w.Step();
    ASSERT_EQ(reports.size(), 1u);
    // Restitution 0, equal masses: both end at 0.5; each moved by dt * v only.
    EXPECT_NEAR(w.bodies.circleMovers.metrics[0].Velocity.x, 0.5f, 1e-5f);
    // Position integrates the velocity after the impulse, 0.5, not the starting 1.
    EXPECT_NEAR(w.bodies.circleMovers.transforms[0].position.x, 0.5f * kDt, 1e-5f);
    EXPECT_NEAR(w.bodies.circleMovers.transforms[1].position.x, 2 + 0.5f * kDt, 1e-5f);
}

TEST(ResolveContactsTest, SeparatingPairsAreLeftAlone) {
    World w;
    w.BoxMover(Id(1), {0, 0, 0}, {-1, 0, 0});
    w.BoxMover(Id(2), {1.5f, 0, 0}, {1, 0, 0});
    const auto reports = w.Step();
    // The boxes overlap by 0.5 but move apart, so there is no report, no impulse and no
    // correction.
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(w.bodies.boxMovers.metrics[0].Velocity.x, -1.0f);
    EXPECT_NEAR(w.bodies.boxMovers.transforms[0].position.x, -kDt, 1e-6f);
    EXPECT_NEAR(w.bodies.boxMovers.transforms[1].position.x, 1.5f + kDt, 1e-6f);
}

TEST(ResolveContactsTest, BodiesThatDoNotResolveStillReport) {
    World w;
    // A ghost mover (ResolveCollisiion false) runs into a mover that resolves.
    w.BoxMover(Id(1), {0, 0, 0}, {3, 0, 0}, 1, Props(1, 0, 0, false));
    w.BoxMover(Id(2), {1.5f, 0, 0}, {0, 0, 0}, 1, Props(1, 0, 0, true));
    const auto reports = w.Step();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].entityA, Id(1));
    EXPECT_EQ(reports[0].entityB, Id(2));
    // The ghost keeps its velocity and moves exactly once; the other is pushed.
    EXPECT_EQ(w.bodies.boxMovers.metrics[0].Velocity.x, 3.0f);
    // The ghost moves by its own velocity only, with no push from the overlap.
    EXPECT_NEAR(w.bodies.boxMovers.transforms[0].position.x, 3 * kDt, 1e-6f);
    EXPECT_GT(w.bodies.boxMovers.metrics[1].Velocity.x, 0.0f);

    // Neither side resolves: a report in every overlapping step, nothing moves.
    World ghosts;
    ghosts.BoxMover(Id(1), {0, 0, 0}, {0, 0, 0}, 1, Props(1, 0, 0, false));
    ghosts.BoxStatic(Id(2), {0.5f, 0, 0}, 1, Props(1, 0, 0, true));
    // Nothing separates the pair, so it overlaps again in each of the three steps.
    for (int step = 0; step < 3; ++step) EXPECT_EQ(ghosts.Step().size(), 1u);
    EXPECT_EQ(ghosts.bodies.boxMovers.transforms[0].position.x, 0.0f);
}

TEST(ResolveContactsTest, TwoImmovableBodiesExchangeNothing) {
    World w;
    w.BoxMover(Id(1), {0, 0, 0}, {1, 0, 0}, 1, Props(0));
    w.BoxStatic(Id(2), {1.5f, 0, 0}, 1, Props(0));
    const auto reports = w.Step();
    // The pair is still reported even though neither body can take an impulse.
    ASSERT_EQ(reports.size(), 1u);
    const Metrics& m = w.bodies.boxMovers.metrics[0];
    // With both masses 0 the velocity stays 1 and no correction is added, so the position is
    // exactly 1 * kDt.
    EXPECT_EQ(m.Velocity.x, 1.0f);
    EXPECT_TRUE(std::isfinite(w.bodies.boxMovers.transforms[0].position.x));
    EXPECT_NEAR(w.bodies.boxMovers.transforms[0].position.x, kDt, 1e-6f);
}

TEST(ResolveContactsTest, TimeScaleZeroStillPushesApartAndReports) {
    World w;
    w.BoxMover(Id(1), {0, 0, 0}, {1, 0, 0});
    w.BoxMover(Id(2), {1.49f, 0, 0}, {0, 0, 0});
    // dt 0: equal masses and restitution 0 still take 1 and 0 to 0.5 each, and the 0.51 overlap is
    // still corrected to -0.2, but nothing integrates.
    const auto reports = w.Step(0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(w.bodies.boxMovers.metrics[0].Velocity.x, 0.5f, 1e-5f);
    EXPECT_NEAR(w.bodies.boxMovers.transforms[0].position.x, -0.2f, 1e-5f);
}

} // namespace
