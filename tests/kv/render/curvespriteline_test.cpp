// The row of sprites along a curve: how many there are, how each looks, and
// who removes them.
#include "kv/render/GLTestContext.h"

#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/CurveSpriteLine.h"
#include "kv/render/Renderer.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

// Runs on a bare EntityManager with its own EventManager and no World. Only the four components
// the line's sprites carry are registered.
class CurveLine : public test::GLTest {
protected:
    static void SetUpTestSuite() {
        GLTest::SetUpTestSuite();
        // The sprite quad is registered once for the suite under the mesh name that the sprites'
        // Renderer is expected to use.
        ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    }
    void SetUp() override {
        GLTest::SetUp();
        store = std::make_unique<EntityManager>(&events, 1u << 12);
        store->Initialize(nullptr, 4096);
        store->RegisterComponent<Transform>();
        store->RegisterComponent<WorldTransform>();
        store->RegisterComponent<LocalToWorld>();
        store->RegisterComponent<Renderer>();
    }
    void TearDown() override {
        // The store is dropped while the GL context still exists, before GLTest tears its folder
        // down.
        store.reset();
        GLTest::TearDown();
    }

    // Each line runs from x 0 to x 100, with dots of size 32 x 16 and a head rolled 45 degrees.
    CurveSpriteLine Line(float steps, std::vector<KMFLOAT3> controls = {}) {
        return CurveSpriteLine({0, 0, 0}, {100, 0, 0}, std::move(controls), "Dot.png", "Head.png", {32, 16}, steps,
                               45.0f, store.get());
    }

    EventManager events;
    std::unique_ptr<EntityManager> store;
};

TEST_F(CurveLine, OneDotPerStepBelowTheEndThenTheHead)
{
    struct Case {
        float steps;
        std::size_t sprites;
    } const cases[] = {
        {10.0f, 11}, {0.0f, 2}, {1.0f, 2}, {1.4f, 2}, {1.6f, 3}, {2.0f, 3},
        // A negative or undefined count would never reach the end.
        {-3.0f, 2}, {std::numeric_limits<float>::quiet_NaN(), 2}, {std::numeric_limits<float>::infinity(), 2},
    };
    for (const Case& c : cases) {
        const CurveSpriteLine line = Line(c.steps);
        EXPECT_EQ(line.GetSprites().size(), c.sprites) << "steps " << c.steps;
    }
    // Each loop pass destroys its line, and with it that line's sprites.
    EXPECT_EQ(store->GetAliveCount(), 0u) << "each line removed its sprites when it went";
}

TEST_F(CurveLine, DotsGrowAndBrightenTowardTheHead)
{
    const CurveSpriteLine line = Line(10.0f);
    ASSERT_EQ(line.GetSprites().size(), 11u);
    for (std::size_t k = 0; k < 10; ++k) {
        const Entity dot = line.GetSprites()[k];
        // For k = 4, t is 0.4: x is 40, the scale is 32 x 0.7 = 22.4 by 16 x 0.7 = 11.2, and alpha
        // is 0.7.
        const float t = static_cast<float>(k) / 10.0f;
        const Transform transform = store->GetComponent<Transform>(dot);
        const Renderer renderer = store->GetComponent<Renderer>(dot);
        EXPECT_NEAR(transform.position.x, 100.0f * t, 1e-3f) << k;
        EXPECT_NEAR(transform.scale.x, 32.0f * (0.5f + 0.5f * t), 1e-3f) << k;
        EXPECT_NEAR(transform.scale.y, 16.0f * (0.5f + 0.5f * t), 1e-3f) << k;
        EXPECT_EQ(transform.scale.z, 1.0f);
        EXPECT_EQ(transform.rotation.z, 0.0f);
        EXPECT_NEAR(renderer.alpha, 0.5f + 0.5f * t, 1e-5f) << k;
        EXPECT_EQ(renderer.GetTexture(), "Dot.png");
        EXPECT_EQ(renderer.GetMesh(), "Sprite");
        EXPECT_EQ(renderer.GetVertexShader(), Renderer::DefaultVertexShader);
        EXPECT_EQ(renderer.GetFragmentShader(), Renderer::DefaultFragmentShader);
        EXPECT_EQ(renderer.drawMode, 4);
        EXPECT_TRUE(renderer.enabled);
    }
    const Entity head = line.GetSprites().back();
    const Transform transform = store->GetComponent<Transform>(head);
    EXPECT_EQ(transform.position.x, 100.0f);
    EXPECT_EQ(transform.rotation.z, 45.0f);
    // The head is three times the dot size, 96 x 48, with full alpha.
    EXPECT_EQ(transform.scale.x, 96.0f);
    EXPECT_EQ(transform.scale.y, 48.0f);
    EXPECT_EQ(store->GetComponent<Renderer>(head).alpha, 1.0f);
    EXPECT_EQ(store->GetComponent<Renderer>(head).GetTexture(), "Head.png");
}

TEST_F(CurveLine, RebuildReplacesAndClearRemoves)
{
    CurveSpriteLine line = Line(4.0f);
    const std::vector<Entity> first = line.GetSprites();
    // Build deletes the previous four dots and head before making the new sprites: 2 steps give 3.
    line.steps = 2.0f;
    line.Build();
    EXPECT_EQ(line.GetSprites().size(), 3u);
    for (const Entity old : first)
        EXPECT_FALSE(store->IsAlive(old));
    line.Clear();
    EXPECT_TRUE(line.GetSprites().empty());
    EXPECT_EQ(store->GetAliveCount(), 0u);
}

TEST_F(CurveLine, WithoutAnEntityManagerNothingIsMade)
{
    // With no entity manager the line makes no sprites. Build after SetEntityManager makes 5 dots
    // plus the head.
    CurveSpriteLine line({0, 0, 0}, {10, 0, 0}, {}, "Dot.png", "Head.png", {32, 32}, 5.0f, 0.0f);
    EXPECT_TRUE(line.GetSprites().empty());
    line.SetEntityManager(store.get());
    line.Build();
    EXPECT_EQ(line.GetSprites().size(), 6u);
}

TEST_F(CurveLine, AMovedLineKeepsItsSpritesAndTheOldOneLetsGo)
{
    std::vector<CurveSpriteLine> lines;
    {
        CurveSpriteLine line = Line(3.0f);
        lines.push_back(std::move(line));
        // Moving leaves the source empty, so its destructor deletes nothing.
        EXPECT_TRUE(line.GetSprites().empty());
    }
    // The moved-from line's end removed nothing.
    ASSERT_EQ(lines.front().GetSprites().size(), 4u);
    for (const Entity sprite : lines.front().GetSprites())
        EXPECT_TRUE(store->IsAlive(sprite));

    CurveSpriteLine other = Line(1.0f);
    const std::vector<Entity> replaced = other.GetSprites();
    // Move assignment deletes the target's own 2 sprites and takes the 4 sprites from the vector's
    // element.
    other = std::move(lines.front());
    for (const Entity sprite : replaced)
        EXPECT_FALSE(store->IsAlive(sprite)) << "assignment removes the sprites it replaces";
    EXPECT_EQ(other.GetSprites().size(), 4u);
    // Clearing the vector destroys only the emptied element, so the 4 sprites that `other` holds
    // stay alive.
    lines.clear();
    EXPECT_EQ(store->GetAliveCount(), 4u);
}

} // namespace
