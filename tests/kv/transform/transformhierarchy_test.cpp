/*
 * Checks AccumulateAncestors, which folds a child's transform with those of its ancestors. It
 * finds each ancestor through a lookup callable that returns the ancestor's transform and parent,
 * or nothing for a dead entity. Links stands in for that lookup and counts its calls, so the tests
 * can prove the walk stops on dead ancestors and on parent cycles.
 */
#include "kv/transform/TransformHierarchy.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using KV::AncestorLink;
using KV::Entity;
using KV::COMPONENT::Transform;

// Maps an entity index to its transform and parent link. Entities missing from the map count as
// dead.
struct Links {
    std::map<std::uint32_t, AncestorLink> alive;
    int lookups = 0;
    // Tests pass it through std::ref, so the lookups counted here stay visible to the test after
    // the walk.
    std::optional<AncestorLink> operator()(Entity e) {
        ++lookups;
        const auto it = alive.find(e.index);
        if (it == alive.end()) return std::nullopt;
        return it->second;
    }
};

// Builds an entity with generation 0. The lookup keys on the index alone.
Entity Id(std::uint32_t slot) { return Entity{slot, 0}; }

TEST(TransformHierarchyTest, AncestorsRotateAddAndMultiply) {
    Links links;
    // Grandparent at (100, 0, 0), turned a quarter about z, scale 3.
    links.alive[1] = {Transform({100, 0, 0}, {0, 0, 1.5707964f}, {3, 3, 3}), std::nullopt};
    // Parent at (10, 0, 0), scale 2, child of 1.
    links.alive[2] = {Transform({10, 0, 0}, {0, 0, 0}, {2, 2, 2}), Id(1)};
    std::vector<Entity> visited;
    const auto world = KV::AccumulateAncestors(Id(3), Transform({1, 0, 0}, {0, 0, 0.5f}, {1, 1, 1}), Id(2),
                                               std::ref(links), visited);
    // (1,0,0) + (10,0,0) = (11,0,0); a quarter turn makes it (0,11,0); plus (100,0,0).
    EXPECT_NEAR(world.position.x, 100, 1e-4f);
    EXPECT_NEAR(world.position.y, 11, 1e-4f);
    // Rotations add, 0.5 + 1.5707964, and scales multiply, 1 × 2 × 3 = 6.
    EXPECT_NEAR(world.rotation.z, 2.0707964f, 1e-6f);
    EXPECT_FLOAT_EQ(world.scale.x, 6);
}

TEST(TransformHierarchyTest, ADeadAncestorEndsTheWalk) {
    Links links;
    links.alive[2] = {Transform({10, 0, 0}, {0, 0, 0}, {2, 2, 2}), Id(9)}; // 9 is dead
    std::vector<Entity> visited;
    const auto world =
        KV::AccumulateAncestors(Id(3), Transform({1, 2, 3}, {0, 0, 0}, {1, 1, 1}), Id(2), std::ref(links), visited);
    // Only the parent is applied before the walk hits dead entity 9: x is 1 + 10, y stays 2, and
    // scale is 2.
    EXPECT_FLOAT_EQ(world.position.x, 11);
    EXPECT_FLOAT_EQ(world.position.y, 2);
    EXPECT_FLOAT_EQ(world.scale.y, 2);

    // When the first parent itself is dead, the child's own transform comes back unchanged.
    const auto orphan =
        KV::AccumulateAncestors(Id(3), Transform({1, 2, 3}, {0, 0, 0}, {1, 1, 1}), Id(7), std::ref(links), visited);
    EXPECT_FLOAT_EQ(orphan.position.x, 1);
    EXPECT_FLOAT_EQ(orphan.scale.x, 1);
}

TEST(TransformHierarchyTest, ParentCyclesEndInsteadOfLoopingForever) {
    struct Case {
        const char* name;
        std::map<std::uint32_t, AncestorLink> links;
        float expectedX;
    };
    const Transform one({1, 0, 0}, {0, 0, 0}, {1, 1, 1});
    // Each counted ancestor adds 1 to x. Child plus parent gives 2; child, 2 and 1 each once gives
    // 3.
    const Case cases[] = {
        // 3 -> 2 -> 3: the walk stops when it comes back to the child.
        {"child and parent", {{2, {one, Id(3)}}, {3, {one, Id(2)}}}, 2},
        // 3 -> 2 -> 1 -> 2: each ancestor counts once.
        {"loop above the parent", {{1, {one, Id(2)}}, {2, {one, Id(1)}}}, 3},
        // 3 -> 2 -> 2: an ancestor that is its own parent.
        {"self-parented ancestor", {{2, {one, Id(2)}}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Links links;
        links.alive = c.links;
        std::vector<Entity> visited;
        const auto world = KV::AccumulateAncestors(Id(3), one, Id(2), std::ref(links), visited);
        EXPECT_FLOAT_EQ(world.position.x, c.expectedX);
        // Fewer than five lookups shows the walk ended rather than going round the cycle.
        EXPECT_LT(links.lookups, 5);
    }
}

} // namespace
