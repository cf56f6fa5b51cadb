/*
 * Tests the pure physics math: acceleration from force and mass, damped velocity integration,
 * expiry of aged forces, and contact impulse with positional correction. Each function is called
 * directly with hand-worked numbers.
 */
#include "kv/physics/CollisionResponse.h"
#include "kv/physics/ForceIntegration.h"

#include <gtest/gtest.h>

namespace {

TEST(ForceIntegrationTest, AccelerationAndDampedVelocity) {
    const float dt = 1.0f / 60.0f;
    // Force divided by mass: (10,-4,2) / 2.
    const glm::vec3 a = KV::AccelerationFrom({10, -4, 2}, 2);
    EXPECT_EQ(a, glm::vec3(5, -2, 1));

    // No force: the velocity is scaled by (1 - 0.01 dt).
    const glm::vec3 v = KV::IntegrateVelocity({6, 0, -3}, {0, 0, 0}, dt, 0.01f);
    EXPECT_FLOAT_EQ(v.x, 6 * (1 - 0.01f * dt));
    EXPECT_FLOAT_EQ(v.z, -3 * (1 - 0.01f * dt));

    // Forces act before damping.
    const glm::vec3 w = KV::IntegrateVelocity({0, 0, 0}, {60, 0, 0}, dt, 0.01f);
    EXPECT_FLOAT_EQ(w.x, 1 * (1 - 0.01f * dt));

    // dt 0 (time scale 0) changes nothing.
    EXPECT_EQ(KV::IntegrateVelocity({1, 2, 3}, {7, 8, 9}, 0, 0.01f), glm::vec3(1, 2, 3));
}

TEST(ForceIntegrationTest, ZeroMassNeverDividesByZero) {
    // Mass 0 gives zero acceleration and an inverse mass of 0, so force moves nothing and no
    // division by zero happens.
    EXPECT_EQ(KV::AccelerationFrom({10, 0, 0}, 0), glm::vec3(0));
    EXPECT_EQ(KV::InverseMass(0), 0.0f);
    EXPECT_EQ(KV::InverseMass(4), 0.25f);

    // With both inverse masses 0 there is nothing to share the impulse between, so both outputs
    // are 0 despite the approaching velocity -5.
    const KV::ContactImpulse none = KV::ComputeContactImpulse(-5, 1, 0, 0, 3);
    EXPECT_EQ(none.impulse, 0.0f);
    EXPECT_EQ(none.correction, 0.0f);
}

TEST(ForceIntegrationTest, AgeingExpiresAtTheLifeTime) {
    struct Case {
        float age, life, dt;
        bool expired;
        float newAge;
    };
    // Age grows by dt and the call reports expiry once the age reaches the life time: 0.75 + 0.25
    // = 1 equals life 1, so it expires.
    const Case cases[] = {
        {0, 0, 0, true, 0},             // life time 0 expires at once, even at time scale 0
        {0, 1, 0, false, 0},            // time scale 0 never ages
        {0.5f, 1, 0.25f, false, 0.75f},
        {0.75f, 1, 0.25f, true, 1},
    };
    for (const Case& c : cases) {
        float age = c.age;
        EXPECT_EQ(KV::AdvanceAge(age, c.life, c.dt), c.expired);
        EXPECT_FLOAT_EQ(age, c.newAge);
    }
}

TEST(CollisionResponseTest, ImpulseAndCorrection) {
    struct Case {
        const char* name;
        float vn, e, invA, invB, depth;
        float impulse, correction;
    };
    // The rows fit impulse = -(1 + e) vn / (invA + invB) and correction = 0.8 (depth - 0.01) /
    // (invA + invB), floored at 0. For the first row: 2 / 2 = 1 and 0.8 × 0.5 / 2 = 0.2. For the
    // third row: 1.5 × 2 / 1 = 3 and 0.8 × 1 / 1 = 0.8.
    const Case cases[] = {
        {"inelastic, equal masses", -2, 0, 1, 1, 0.51f, 1, 0.8f * 0.5f / 2},
        {"elastic, equal masses", -2, 1, 1, 1, 0.01f, 2, 0},
        {"static of mass 0 takes nothing", -2, 0.5f, 1, 0, 1.01f, 3, 0.8f},
        {"static of mass 1 still shares the denominator", -2, 0.5f, 1, 1, 1.01f, 1.5f, 0.4f},
        {"depth below the slop is tolerated", -1, 0, 1, 1, 0.005f, 0.5f, 0},
        {"touching contact", -1, 0, 1, 1, 0, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KV::ContactImpulse r = KV::ComputeContactImpulse(c.vn, c.e, c.invA, c.invB, c.depth);
        EXPECT_NEAR(r.impulse, c.impulse, 1e-5f);
        EXPECT_NEAR(r.correction, c.correction, 1e-5f);
    }
}

} // namespace
