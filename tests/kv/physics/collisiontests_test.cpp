/*
 * Table-driven tests pin down the 2D overlap functions. Each row gives two shapes and the expected
 * hit flag, contact normal and penetration depth. The loop asserts the flag first and compares
 * normal and depth only on a hit. Box pairs run through both the centre/half-extent form and the
 * min/max corner form, and the two must agree. Circle pairs measure distance in full 3D, while
 * circle-against-box ignores z.
 */
#include "kv/physics/CollisionTests.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Tolerance for rounding in derived values, such as the 0.6 and 0.8 that come from dividing by a
// distance of 5.
constexpr float kEps = 1e-5f;

// Compares component by component within kEps, because expected normals like (0.6, 0.8, 0) are
// results of a division and rarely exact.
void ExpectVec(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(got.x, want.x, kEps);
    EXPECT_NEAR(got.y, want.y, kEps);
    EXPECT_NEAR(got.z, want.z, kEps);
}

// One row of the box table; normal and depth are read only when hit is true, so miss rows leave
// them empty.
struct BoxCase {
    const char* name;
    glm::vec2 centreA, halfA, centreB, halfB;
    bool hit;
    glm::vec3 normal;
    float depth;
};

TEST(CollisionTestsTest, BoxAgainstBox) {
    // Worked row "x is shallower, B right": the half widths sum to 2 and the centres are 1.5 apart
    // in x, so the x overlap is 0.5 against 1.8 in y; the normal points from A towards B along +x
    // with depth 0.5. Boxes that exactly touch (overlap 0) count as misses here, unlike touching
    // circles below.
    const BoxCase cases[] = {
        {"touching in x", {0, 0}, {1, 1}, {2, 0}, {1, 1}, false, {}, 0},
        {"touching in y", {0, 0}, {1, 1}, {0, 2}, {1, 1}, false, {}, 0},
        {"apart", {0, 0}, {1, 1}, {5, 5}, {1, 1}, false, {}, 0},
        {"x is shallower, B right", {0, 0}, {1, 1}, {1.5f, 0.2f}, {1, 1}, true, {1, 0, 0}, 0.5f},
        {"x is shallower, B left", {0, 0}, {1, 1}, {-1.5f, 0.2f}, {1, 1}, true, {-1, 0, 0}, 0.5f},
        {"y is shallower, B above", {0, 0}, {1, 1}, {0.2f, 1.5f}, {1, 1}, true, {0, 1, 0}, 0.5f},
        {"y is shallower, B below", {0, 0}, {1, 1}, {0.2f, -1.5f}, {1, 1}, true, {0, -1, 0}, 0.5f},
        {"equal overlaps resolve along y", {0, 0}, {1, 1}, {1, 1}, {1, 1}, true, {0, 1, 0}, 1},
        {"same centre", {3, 3}, {2, 1}, {3, 3}, {1, 1}, true, {0, 1, 0}, 2},
        {"different sizes", {0, 0}, {10, 5}, {0, 5.5f}, {1, 1}, true, {0, 1, 0}, 0.5f},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Sentinels that no real result matches, so a hit path that left an output unwritten fails
        // the comparison.
        glm::vec3 normal{9, 9, 9};
        float depth = -1;
        ASSERT_EQ(KV::BoxVsBox(c.centreA, c.halfA, c.centreB, c.halfB, normal, depth), c.hit);
        // The corner form gives the same answer.
        glm::vec3 normal2{9, 9, 9};
        float depth2 = -1;
        // Corners are rebuilt as centre minus and plus the half extents, so both forms describe
        // the same boxes.
        ASSERT_EQ(KV::AABBVsAABB(c.centreA - c.halfA, c.centreA + c.halfA, c.centreB - c.halfB,
                                 c.centreB + c.halfB, normal2, depth2),
                  c.hit);
        if (c.hit) {
            ExpectVec(normal, c.normal);
            EXPECT_NEAR(depth, c.depth, kEps);
            ExpectVec(normal2, c.normal);
            EXPECT_NEAR(depth2, c.depth, kEps);
        }
    }
}

struct CircleCase {
    const char* name;
    glm::vec3 centreA;
    float radiusA;
    glm::vec3 centreB;
    float radiusB;
    bool hit;
    glm::vec3 normal;
    float depth;
};

TEST(CollisionTestsTest, CircleAgainstCircle) {
    // Row "diagonal": (0,0,0) to (3,4,0) is 5 apart, the radii sum to 6, so the depth is 1 and the
    // normal is (3,4,0)/5. Circles exactly touching count as a hit with depth 0. For coincident
    // centres the expected depth is A's radius (3), not the radii sum.
    const CircleCase cases[] = {
        {"exactly touching", {0, 0, 0}, 1, {2, 0, 0}, 1, true, {1, 0, 0}, 0},
        {"apart", {0, 0, 0}, 1, {2.01f, 0, 0}, 1, false, {}, 0},
        {"overlap along y", {0, 0, 0}, 1, {0, -1.5f, 0}, 1, true, {0, -1, 0}, 0.5f},
        {"diagonal", {0, 0, 0}, 2, {3, 4, 0}, 4, true, {0.6f, 0.8f, 0}, 1},
        {"same centre pushes along +x by A's radius", {5, 5, 5}, 3, {5, 5, 5}, 1, true, {1, 0, 0}, 3},
        {"z counts: within reach", {0, 0, 0}, 1, {0, 0, 2}, 1, true, {0, 0, 1}, 0},
        {"z counts: out of reach", {0, 0, 0}, 1, {0, 0, 2.5f}, 1, false, {}, 0},
    };
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec3 normal{9, 9, 9};
        float depth = -1;
        ASSERT_EQ(KV::CircleVsCircle(c.centreA, c.radiusA, c.centreB, c.radiusB, normal, depth), c.hit);
        if (c.hit) {
            ExpectVec(normal, c.normal);
            EXPECT_NEAR(depth, c.depth, kEps);
        }
    }
}

struct CircleBoxCase {
    const char* name;
    glm::vec3 centre;
    float radius;
    glm::vec2 boxMin, boxMax;
    bool hit;
    glm::vec3 normal;
    float depth;
};

TEST(CollisionTestsTest, CircleAgainstBox) {
    const glm::vec2 lo{-1, -1};
    const glm::vec2 hi{1, 1};
    // Row "near a corner": the nearest box point is (1,1), the offset (0.6,0.8) has length 1, and
    // radius 1.5 leaves depth 0.5. Row "beyond a corner": the offset (0.8,0.8) is about 1.13 long,
    // more than radius 1, so it misses. For inside centres the expected depth is the radius minus
    // the distance to the chosen face. At (0.1,-0.6) the bottom face is 0.4 away, giving 0.6. At
    // the centre it is 0.5 - 1 = -0.5, so depth may be negative.
    const CircleBoxCase cases[] = {
        {"apart", {5, 0, 0}, 1, lo, hi, false, {}, 0},
        {"right face", {1.5f, 0, 0}, 1, lo, hi, true, {1, 0, 0}, 0.5f},
        {"left face", {-1.5f, 0.5f, 0}, 1, lo, hi, true, {-1, 0, 0}, 0.5f},
        {"top face", {0.3f, 1.25f, 0}, 1, lo, hi, true, {0, 1, 0}, 0.75f},
        {"touching a face", {2, 0, 0}, 1, lo, hi, true, {1, 0, 0}, 0},
        {"near a corner", {1.6f, 1.8f, 0}, 1.5f, lo, hi, true, {0.6f, 0.8f, 0}, 0.5f},
        {"beyond a corner", {1.8f, 1.8f, 0}, 1, lo, hi, false, {}, 0},
        {"z is ignored", {1.5f, 0, 100}, 1, lo, hi, true, {1, 0, 0}, 0.5f},
        // Inside: pushed out along the axis where the centre is farther off.
        {"inside, farther in x", {0.5f, 0.2f, 0}, 1, lo, hi, true, {1, 0, 0}, 0.5f},
        {"inside, farther in -x", {-0.5f, 0.2f, 0}, 1, lo, hi, true, {-1, 0, 0}, 0.5f},
        {"inside, farther in y", {0.1f, -0.6f, 0}, 1, lo, hi, true, {0, -1, 0}, 0.6f},
        {"inside, equal offsets choose y", {0.5f, 0.5f, 0}, 1, lo, hi, true, {0, 1, 0}, 0.5f},
        {"inside at the centre", {0, 0, 0}, 0.5f, lo, hi, true, {0, -1, 0}, -0.5f},
        // On a face: the centre counts as inside and the face's normal is used.
        {"on the right face", {1, 0, 0}, 0.5f, lo, hi, true, {1, 0, 0}, 0.5f},
        {"on the bottom face", {0.2f, -1, 0}, 0.5f, lo, hi, true, {0, -1, 0}, 0.5f},
        {"on a corner", {1, 1, 0}, 0.5f, lo, hi, true, {0, 1, 0}, 0.5f},
    };
    for (const CircleBoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec3 normal{9, 9, 9};
        float depth = -1;
        ASSERT_EQ(KV::CircleVsAABB(c.centre, c.radius, c.boxMin, c.boxMax, normal, depth), c.hit);
        if (c.hit) {
            ExpectVec(normal, c.normal);
            EXPECT_NEAR(depth, c.depth, kEps);
            // In the on-face rows the centre lies on the box, where no centre-to-box offset exists
            // to normalise; this checks the normal still comes out finite.
            EXPECT_TRUE(std::isfinite(normal.x) && std::isfinite(normal.y));
        }
    }
}

} // namespace
