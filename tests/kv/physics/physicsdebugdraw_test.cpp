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
#include "kv/render/ResourceManager.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using namespace KV;
using namespace KV::COMPONENT;

// Reads the frame in the second pass, after the outlines of the first.
class FrameReader : public DrawableComponentSystem
{
public:
    explicit FrameReader(std::vector<unsigned char>* out) : pixels(out) {}
    void OnUpdate() override {}
    void OnRender() override {}
    void OnPostRender() override
    {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        width = viewport[2];
        height = viewport[3];
        pixels->assign(static_cast<std::size_t>(width * height * 4), 0);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
        glGetIntegerv(GL_POLYGON_MODE, polygonMode.data());
    }
    std::vector<unsigned char>* pixels;
    GLint width = 0;
    GLint height = 0;
    std::array<GLint, 2> polygonMode{};
};

class PhysicsDebugDraw : public ::testing::Test
{
protected:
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
        reader = world->AddSystem<FrameReader>(&pixels);
        entities = world->GetSystem<EntityManager>();

        Camera camera;
        camera.Width = static_cast<float>(context->GetClientWidth());
        camera.Height = static_cast<float>(context->GetClientHeight());
        entities->CreateEntity(Transform(), WorldTransform(), LocalToWorld(), camera);
    }
    void TearDown() override
    {
        world.reset();
        ResourceManager::Instance().Shutdown();
        context.reset();
        window.reset();
    }

    void Frame()
    {
        world->UpdateStep();
        world->Draw();
    }

    // Green anywhere within one pixel of the point, in pixels from the centre.
    bool GreenNear(int dx, int dy) const
    {
        for (int y = dy - 1; y <= dy + 1; ++y)
            for (int x = dx - 1; x <= dx + 1; ++x)
            {
                const int px = reader->width / 2 + x;
                const int py = reader->height / 2 + y;
                const std::size_t at = (static_cast<std::size_t>(py) * reader->width + px) * 4;
                if (pixels[at] < 64 && pixels[at + 1] > 192 && pixels[at + 2] < 64)
                    return true;
            }
        return false;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<GLContext> context;
    std::unique_ptr<World> world;
    EntityManager* entities = nullptr;
    FrameReader* reader = nullptr;
    std::vector<unsigned char> pixels;
};

TEST_F(PhysicsDebugDraw, OutlinesTheBoxAtItsSizeAndRestoresFilledPolygons)
{
    entities->CreateEntity(Transform(), WorldTransform(), LocalToWorld(), AABB(40.0f, 20.0f, {0.0f, 0.0f, 0.0f}));
    Frame();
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
    Frame();
    EXPECT_FALSE(GreenNear(40, 8));
    EXPECT_EQ(reader->polygonMode[0], GL_FILL);

    // The offset is added to the position (x mirrored like everything drawn).
    entities->CreateEntity(Transform(), WorldTransform(), LocalToWorld(), AABB(40.0f, 20.0f, {0.0f, 60.0f, 0.0f}));
    Frame();
    EXPECT_TRUE(GreenNear(15, 80));
    EXPECT_FALSE(GreenNear(15, 20));
}

} // namespace
