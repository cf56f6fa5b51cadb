// Box outlines over a real frame: one world unit per pixel, read back.
#include "kv/physics/PhysicsDebugDrawSystem.h"

#include "kv/app/GLContext.h"
#include "kv/app/Window.h"
#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/physics/AABB.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformSystem.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/FrameGrab.h"
#include "kv/render/ResourceManager.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using namespace KV;
using namespace KV::COMPONENT;

// Reads the frame in the second pass, after the outlines of the first, and
// the polygon mode the outlines left behind.
class FrameReader : public KV::test::FrameGrab
{
public:
    // The base grab runs first, then the polygon mode is queried, so both see the state after the
    // debug outlines.
    void OnPostRender() override
    {
        FrameGrab::OnPostRender();
        glGetIntegerv(GL_POLYGON_MODE, polygonMode.data());
    }
    // GL_POLYGON_MODE can report two values (front and back); only the first is checked.
    std::array<GLint, 2> polygonMode{};
};

class PhysicsDebugDraw : public ::testing::Test
{
protected:
    // The context must bind to the window handle and Create must succeed before any GL call; the
    // plane quad exists before the World and its systems are built.
    void SetUp() override
    {
        window = std::make_unique<Window>();
        context = std::make_unique<GLContext>();
        context->SetHandle(window->GetHandle());
        ASSERT_TRUE(context->Create());
        window->Resize(320, 240);
        ResourceManager::Instance().CreatePlaneQuad("Plane", 0.5f, 0.5f);
        world = std::make_unique<World>(context.get());
        world->AddSystem<TransformSystem>();
        world->AddSystem<CameraSystem>();
        world->AddSystem<PhysicsSystem>();
        world->AddSystem<PhysicsDebugDrawSystem>();
        reader = world->AddSystem<FrameReader>();
        entities = world->GetSystem<EntityManager>();

        Camera camera;
        // Sizing the camera to the client area makes its view span the whole frame read back.
        camera.Width = static_cast<float>(context->GetClientWidth());
        camera.Height = static_cast<float>(context->GetClientHeight());
        entities->CreateEntity(Transform(), WorldTransform(), LocalToWorld(), camera);
    }
    // Teardown runs in reverse: the world before the resources it uses, and the context before the
    // window whose handle it holds.
    void TearDown() override
    {
        world.reset();
        ResourceManager::Instance().Shutdown();
        context.reset();
        window.reset();
    }

    // One update then one draw, so world matrices exist before the outlines are drawn and grabbed.
    void Frame()
    {
        world->UpdateStep();
        world->Draw();
    }

    // Green anywhere within one pixel of the point, in pixels from the centre
    // (y upwards, as the world's).
    bool GreenNear(int dx, int dy) const
    {
        // A 3x3 search absorbs one-pixel differences in where lines rasterise.
        for (int y = dy - 1; y <= dy + 1; ++y)
            for (int x = dx - 1; x <= dx + 1; ++x)
            {
                // Converts a y-up offset to a row counted from the top: with height 240, y = 20
                // maps to row 239 - 140 = 99.
                const std::array<int, 4> c =
                    reader->At(reader->width / 2 + x, reader->height - 1 - (reader->height / 2 + y));
                if (c[0] < 64 && c[1] > 192 && c[2] < 64)
                    return true;
            }
        return false;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<GLContext> context;
    std::unique_ptr<World> world;
    EntityManager* entities = nullptr;
    FrameReader* reader = nullptr;
};

TEST_F(PhysicsDebugDraw, OutlinesTheBoxAtItsSizeAndRestoresFilledPolygons)
{
    // Half sizes 40 by 20 at the origin put the edges at x = ±40 and y = ±20. A quad drawn in line
    // mode also shows a diagonal through the centre, so the inside probe sits at (0,10), away from
    // it.
    entities->CreateEntity(Transform(), WorldTransform(), LocalToWorld(), AABB(40.0f, 20.0f, {0.0f, 0.0f, 0.0f}));
    Frame();
    // Ensures the frame is wide enough for probes out to ±50 pixels.
    ASSERT_GT(reader->width, 200);

    EXPECT_TRUE(GreenNear(40, 8)) << "right edge";
    EXPECT_TRUE(GreenNear(-40, -8)) << "left edge";
    EXPECT_TRUE(GreenNear(15, 20)) << "top edge";
    EXPECT_FALSE(GreenNear(0, 10)) << "inside, off the diagonal";
    EXPECT_FALSE(GreenNear(50, 0)) << "outside";
    EXPECT_EQ(reader->polygonMode[0], GL_FILL);
}

TEST_F(PhysicsDebugDraw, OffsetMovesTheOutlineAndNoBoxesDrawNothing)
{
    // With no boxes nothing green is drawn, and the fill mode is still left in place.
    Frame();
    EXPECT_FALSE(GreenNear(40, 8));
    EXPECT_EQ(reader->polygonMode[0], GL_FILL);

    // The offset is added to the position (x mirrored like everything drawn).
    entities->CreateEntity(Transform(), WorldTransform(), LocalToWorld(), AABB(40.0f, 20.0f, {0.0f, 60.0f, 0.0f}));
    Frame();
    // The offset (0,60) lifts the top edge from y = 20 to y = 80.
    EXPECT_TRUE(GreenNear(15, 80));
    EXPECT_FALSE(GreenNear(15, 20));
}

} // namespace
