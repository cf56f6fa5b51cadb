/*
 * Exercises TransformSystem inside a World. The fixture adds the system, creates entities that
 * hold only a Transform, edits them through the world's EntityManager and advances the world one
 * UpdateStep at a time. Most tests count steps, because components the system adds in one step are
 * filled in only in a later one. The tests cover adding and composing matrices, Static entities
 * freezing, Attach requests, parent chains and their destruction, entities parented without
 * Attached, cycles, and a parent with zero scale.
 */
#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/transform/Attach.h"
#include "kv/transform/LocalToParent.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/MathConversions.h"
#include "kv/transform/Parent.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformSystem.h"
#include "kv/transform/TransformTags.h"
#include "kv/transform/WorldTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace KV::COMPONENT;
using namespace KV::TAG;
using KV::Entity;
using KV::KMFLOAT3;

class TransformSystemTest : public testing::Test {
protected:
    // world is declared before store, so it is already constructed when store binds to its
    // EntityManager; the system is added only after that.
    TransformSystemTest() : store(*world.GetSystem<KV::EntityManager>()) {
        system = world.AddSystem<KV::TransformSystem>();
    }

    // Steps run one at a time, so a test can check what exists between them.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.UpdateStep();
    }

    // The entity starts with a Transform alone, with no rotation and unit scale unless given;
    // LocalToWorld and WorldTransform come from the system.
    Entity Root(KMFLOAT3 position, KMFLOAT3 rotation = {0, 0, 0}, KMFLOAT3 scale = {1, 1, 1}) {
        return store.CreateEntity(Transform(position, rotation, scale));
    }

    // Copies the Transform, changes its position and writes it back, leaving rotation and scale as
    // they were.
    void Move(Entity e, KMFLOAT3 position) {
        Transform t = store.GetComponent<Transform>(e);
        t.position = position;
        store.SetComponent(e, t);
    }

    KMFLOAT3 WorldPosition(Entity e) { return store.GetComponent<WorldTransform>(e).position; }
    // The glm copy is indexed [column][row], so [3][0] is the x translation.
    glm::mat4 Matrix(Entity e) { return KV::ToGlm(store.GetComponent<LocalToWorld>(e).matrix); }

    // Creates parent and child roots and attaches the child; the attachment is in
    // place after the returned number of steps.
    void Attach(Entity parent, Entity child) { store.CreateEntity(KV::COMPONENT::Attach(parent, child)); }

    KV::World world;
    KV::EntityManager& store;
    // Set in the constructor from AddSystem; the first test compares it with the world's group
    // entry.
    KV::TransformSystem* system = nullptr;
};

void ExpectVec(const KMFLOAT3& got, const KMFLOAT3& want, float eps = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

// want is laid out column by column: want[c * 4 + r] is column c, row r, so its last four values
// are the translation column.
void ExpectMatrix(const glm::mat4& got, const float (&want)[16]) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c * 4 + r], 1e-5f) << "column " << c << " row " << r;
}

TEST_F(TransformSystemTest, RunsAloneInGroupTwo) {
    EXPECT_EQ(system->GetGroup(), 2);
    EXPECT_EQ(system->GetPriority(), 0u);
    ASSERT_EQ(world.GetGroup(2).size(), 1u);
    EXPECT_EQ(world.GetGroup(2)[0], system);
}

// Step one only adds an identity LocalToWorld and a WorldTransform with zero scale; the matrix is
// built in step two.
TEST_F(TransformSystemTest, MatricesAreAddedInTheFirstStepAndComposedInTheSecond) {
    const Entity e = Root({1, 2, 3}, {0, 0, 0}, {2, 2, 2});
    Step();
    ASSERT_TRUE(store.HasComponent<LocalToWorld>(e));
    ASSERT_TRUE(store.HasComponent<WorldTransform>(e));
    EXPECT_EQ(Matrix(e), glm::mat4(1.0f));
    ExpectVec(store.GetComponent<WorldTransform>(e).scale, {0, 0, 0});

    Step();
    // Position {1, 2, 3} and scale 2 give 2 on the diagonal and a translation column of (-1, 2,
    // 3): the matrix's x is the negated position x.
    ExpectMatrix(Matrix(e), {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, -1, 2, 3, 1});
    const WorldTransform w = store.GetComponent<WorldTransform>(e);
    ExpectVec(w.position, {1, 2, 3}); // the copy keeps x as it is
    ExpectVec(w.scale, {2, 2, 2});
}

TEST_F(TransformSystemTest, RotationsAreRadians) {
    const float c = 0.75f;
    const Entity e = Root({0, 0, 0}, {0, 0, c});
    Step(2);
    const glm::mat4 m = Matrix(e);
    // Rotation z = 0.75 as radians gives column 0 = (cos, sin) and column 1 = (-sin, cos).
    EXPECT_NEAR(m[0][0], std::cos(c), 1e-6f);
    EXPECT_NEAR(m[0][1], std::sin(c), 1e-6f);
    EXPECT_NEAR(m[1][0], -std::sin(c), 1e-6f);
    EXPECT_NEAR(m[1][1], std::cos(c), 1e-6f);
    // The renderer reads the same value as degrees from the world copy.
    EXPECT_EQ(store.GetComponent<WorldTransform>(e).rotation.z, c);
}

TEST_F(TransformSystemTest, StaticRootsAreComposedOnceThenFrozen) {
    // The entity already has both matrices, so it is composed in the very first step.
    const Entity e = store.CreateEntity(Transform({5, 0, 0}, {0, 0, 0}, {1, 1, 1}), WorldTransform(), LocalToWorld(),
                                        Static());
    Step();
    EXPECT_TRUE(store.HasComponent<FrozenPending>(e));
    EXPECT_FALSE(store.HasComponent<Frozen>(e));
    // The first step composes it (x 5 gives -5) and marks it FrozenPending; Frozen arrives only in
    // the second.
    EXPECT_EQ(Matrix(e)[3][0], -5.0f);
    Step();
    EXPECT_TRUE(store.HasComponent<Frozen>(e));
    EXPECT_TRUE(store.HasComponent<Static>(e));

    Move(e, {50, 60, 70});
    Step(3);
    // Three steps after the move, the matrix and the world copy both still hold the values from
    // before it.
    EXPECT_EQ(Matrix(e)[3][0], -5.0f);
    ExpectVec(WorldPosition(e), {5, 0, 0});

    // Without its freezing tags it is composed (and frozen) again.
    store.RemoveComponent<Frozen>(e);
    // Both tags have to go; the next step composes the new position and starts freezing again.
    store.RemoveComponent<FrozenPending>(e);
    Step();
    ExpectVec(WorldPosition(e), {50, 60, 70});
    EXPECT_TRUE(store.HasComponent<FrozenPending>(e));
}

TEST_F(TransformSystemTest, AttachWaitsForBothMatricesThenTakesTwoSteps) {
    const Entity parent = store.CreateEntity(Transform({10, 0, 0}, {0, 0, 0}, {1, 1, 1}));
    const Entity child = Root({1, 0, 0});
    // The request is its own entity and is removed once it has been carried out.
    const Entity request = store.CreateEntity(KV::COMPONENT::Attach(parent, child));

    Step(); // matrices added; the request waits
    EXPECT_TRUE(store.IsAlive(request));
    EXPECT_FALSE(store.HasComponent<Attached>(child));

    Step(); // carried out: the child's components arrive after this step
    EXPECT_FALSE(store.IsAlive(request));
    ASSERT_TRUE(store.HasComponent<Attached>(child));
    EXPECT_EQ(store.GetComponent<Parent>(child).parent, parent);
    // Child matrix times the inverse of the parent's: x -1 against -10.
    EXPECT_NEAR(KV::ToGlm(store.GetComponent<LocalToParent>(child).matrix)[3][0], 9.0f, 1e-5f);
    ExpectVec(WorldPosition(child), {1, 0, 0});

    Step(); // composed as an attached child from now on
    // Parent 10 plus local 1 gives a world x of 11.
    ExpectVec(WorldPosition(child), {11, 0, 0});
    // With the parent unchanged, the child keeps the matrix it had when attached.
    EXPECT_NEAR(Matrix(child)[3][0], -1.0f, 1e-5f);

    Move(parent, {20, 0, 0});
    Step();
    ExpectVec(WorldPosition(child), {21, 0, 0});
    // After the parent moves to 20, the child follows: world x 21 and matrix x -(20 + 1) = -11.
    EXPECT_NEAR(Matrix(child)[3][0], -11.0f, 1e-5f);
}

TEST_F(TransformSystemTest, ARequestForAParentWithoutAMatrixWaits) {
    const Entity parent = store.CreateEntity(WorldTransform()); // no Transform: never gets a matrix
    const Entity child = Root({1, 0, 0});
    const Entity request = store.CreateEntity(KV::COMPONENT::Attach(parent, child));
    // Three steps go by with no matrix on the parent and the request is still there.
    Step(3);
    EXPECT_TRUE(store.IsAlive(request));

    store.AddComponent(parent, LocalToWorld());
    Step();
    EXPECT_FALSE(store.IsAlive(request));
    EXPECT_TRUE(store.HasComponent<Attached>(child));
}

TEST_F(TransformSystemTest, ParentScaleMultipliesButDoesNotStretchThePosition) {
    const Entity parent = Root({10, 5, 0}, {0, 0, 0}, {2, 2, 2});
    const Entity child = Root({1, 0, 0}, {0, 0, 0}, {3, 1, 1});
    Attach(parent, child);
    Step(3);
    // Parent scale 2 turns the child's {3, 1, 1} into {6, 2, 2}, yet the position is only 10 + 1
    // on x and 5 on y.
    ExpectVec(WorldPosition(child), {11, 5, 0});
    ExpectVec(store.GetComponent<WorldTransform>(child).scale, {6, 2, 2});
}

TEST_F(TransformSystemTest, AThreeLevelChainFollowsInTheSameStep) {
    const Entity grandparent = Root({100, 0, 0});
    const Entity parent = Root({10, 0, 0});
    const Entity child = Root({1, 0, 0});
    Attach(grandparent, parent);
    Attach(parent, child);
    Step(3);
    ExpectVec(WorldPosition(child), {111, 0, 0});

    Move(grandparent, {200, 0, 0});
    Step();
    // One step carries the grandparent's move down both levels: 200 + 10 = 210 and 210 + 1 = 211.
    ExpectVec(WorldPosition(parent), {210, 0, 0});
    ExpectVec(WorldPosition(child), {211, 0, 0});
}

TEST_F(TransformSystemTest, DestroyingAParentDestroysTheChainOneLevelPerStep) {
    const Entity grandparent = Root({100, 0, 0});
    const Entity parent = Root({10, 0, 0});
    const Entity child = Root({1, 0, 0});
    Attach(grandparent, parent);
    Attach(parent, child);
    Step(3);

    store.RemoveEntity(grandparent);
    // Only the direct child of the removed entity dies in this step; the grandchild survives until
    // the next one.
    Step();
    EXPECT_FALSE(store.IsAlive(parent));
    EXPECT_TRUE(store.IsAlive(child));
    Step();
    EXPECT_FALSE(store.IsAlive(child));
}

TEST_F(TransformSystemTest, AParentedEntityWithoutAttachedIsPlacedOnceAndBecomesARoot) {
    const Entity parent = Root({10, 0, 0});
    Step(2);
    glm::mat4 toParent(1.0f);
    toParent[3] = glm::vec4(0, 7, 0, 1);
    const Entity e = store.CreateEntity(Parent(parent), LocalToParent(KV::ToKm(toParent)), LocalToWorld());
    Step();
    // L times the parent's matrix: translations add up.
    EXPECT_NEAR(Matrix(e)[3][0], -10.0f, 1e-5f);
    EXPECT_NEAR(Matrix(e)[3][1], 7.0f, 1e-5f);
    // After this one placement, Parent and LocalToParent are removed and the entity is then
    // treated as a root.
    EXPECT_FALSE(store.HasComponent<Parent>(e));
    EXPECT_FALSE(store.HasComponent<LocalToParent>(e));

    // A dead parent counts as the identity.
    const Entity orphan = store.CreateEntity(Parent(Entity{999, 3}), LocalToParent(KV::ToKm(toParent)), LocalToWorld());
    Step();
    EXPECT_NEAR(Matrix(orphan)[3][1], 7.0f, 1e-5f);
}

TEST_F(TransformSystemTest, ParentCyclesDoNotHangTheStep) {
    const Entity a = Root({1, 0, 0});
    const Entity b = Root({2, 0, 0});
    Step();
    // Each the parent of the other.
    for (const auto& [child, parent] : {std::pair{a, b}, std::pair{b, a}}) {
        // Attached, Parent and an identity LocalToParent are added by hand, with no Attach
        // request, closing a two-entity loop.
        store.AddComponent(child, Attached());
        store.AddComponent(child, Parent(parent));
        store.AddComponent(child, LocalToParent());
    }
    Step(2);
    // Each walks up to the other once.
    ExpectVec(WorldPosition(a), {3, 0, 0});
    // Each adds the other's x once: 1 + 2 = 3 for both.
    ExpectVec(WorldPosition(b), {3, 0, 0});
    EXPECT_TRUE(store.IsAlive(a));
}

TEST_F(TransformSystemTest, AttachingToAZeroScaledParentKeepsFiniteMatrices) {
    // Zero scale leaves the parent's matrix singular.
    const Entity parent = Root({10, 0, 0}, {0, 0, 0}, {0, 0, 0});
    const Entity child = Root({1, 0, 0});
    Attach(parent, child);
    Step(3);
    const glm::mat4 toParent = KV::ToGlm(store.GetComponent<LocalToParent>(child).matrix);
    // Every entry of both the child's LocalToParent and LocalToWorld is checked for finiteness.
    const glm::mat4 m = Matrix(child);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            EXPECT_TRUE(std::isfinite(toParent[c][r]));
            EXPECT_TRUE(std::isfinite(m[c][r]));
        }
    // The singular parent matrix has no inverse: the child's own matrix stands in.
    EXPECT_NEAR(toParent[3][0], -1.0f, 1e-5f);
}

} // namespace
