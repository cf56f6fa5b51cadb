// The software cursor in a world with real cameras, read back from the frame:
// one cursor entity kept alive, drawn at the mouse in each camera's own pass
// (not in the editor camera's), and a dropped path cut to the field.
#include "kv/render/CameraPassTest.h"

#include "game/menus/Cursor.h"
#include "game/menus/CursorSystem.h"

#include "kv/app/Input.h"
#include "kv/app/World.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/EntityManager.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/CameraTags.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

using Rgb = std::array<int, 3>;
const Rgb Red{255, 0, 0};
const Rgb Black{0, 0, 0};
const Rgb Navy{0, 0, 128};

bool Near(const Rgb& a, const Rgb& b)
{
    for (std::size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 8)
            return false;
    return true;
}

class CursorTest : public KV::test::CameraPassTest {
protected:
    static void SetUpTestSuite()
    {
        CameraPassTest::SetUpTestSuite();
        ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    }

    void SetUp() override
    {
        CameraPassTest::SetUp();
        for (const auto& ensure : {+[](EntityManager& e) { Ensure<Transform>(e); },
                                   +[](EntityManager& e) { Ensure<WorldTransform>(e); }})
            ensure(*entities);
        world->AddSystem<CameraSystem>();
        cursors = world->AddSystem<CursorSystem>();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }

    template <class T>
    static void Ensure(EntityManager& e)
    {
        if (ComponentRegistry::IndexOf<T>() < 0)
            e.RegisterComponent<T>();
        else if (!e.GetComponentStore().FindPool(ComponentRegistry::IndexOf<T>()))
            e.GetComponentStore().CreatePool<T>();
    }

    std::string RedPicture() { return WritePng("cursor.png", 255, 0, 0); }

    // One step (the cursor entity appears), then point it at the picture.
    Entity StepAndPaint(const std::string& picture)
    {
        world->UpdateStep();
        EntityQuery query({MakeComponentType<Cursor>()});
        entities->RefreshQuery(query);
        EXPECT_EQ(query.GetEntities().size(), 1u);
        const Entity cursor = query.GetEntities().front();
        entities->SetComponent(cursor, Cursor(picture));
        return cursor;
    }

    CursorSystem* cursors = nullptr;
};

TEST_F(CursorTest, OneCursorEntityIsKeptAndMadeAgainAfterAClear)
{
    for (int round = 0; round < 2; ++round) {
        world->UpdateStep();
        world->UpdateStep();
        EntityQuery query({MakeComponentType<Cursor>(), MakeComponentType<Transform>()});
        entities->RefreshQuery(query);
        ASSERT_EQ(query.GetEntities().size(), 1u);
        const Transform transform = query.GetComponents<Transform>().front();
        EXPECT_FLOAT_EQ(transform.position.z, 1.0f);
        EXPECT_FLOAT_EQ(transform.scale.x, 64.0f);
        EXPECT_FLOAT_EQ(transform.scale.y, 64.0f);
        EXPECT_STREQ(query.GetComponents<Cursor>().front().Texture, "Resources\\Textures\\Cursor.png");
        world->Clear();
    }
}

TEST_F(CursorTest, DrawnAtTheMouseInEachCamerasOwnPass)
{
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    // Full window, one world unit per pixel; and a left-half camera at x = 1000
    // drawn after it, with a wider view (two units per pixel).
    AddCamera(0, 0, 0, {0, 0, 1, 1}, {0, 0, 0}, 800, 600);
    AddCamera(1000, 0, 1, {0, 0, 0.5f, 1}, {0, 0, 0.5f}, 800, 1200);
    StepAndPaint(RedPicture());

    struct Case {
        int mouseX, mouseY;
        std::vector<std::pair<int, int>> red; // client pixels covered
        std::vector<std::pair<int, int>> clear;
        const char* what;
    };
    const Case cases[] = {
        // Right half: only the full-window pass sees it; 64 pixels wide there.
        {600, 150, {{600, 150}, {628, 150}, {600, 178}}, {{640, 150}, {600, 190}}, "full-window camera"},
        // Left half: the second pass covers the first, and draws its own cursor
        // at the same client point, 32 pixels wide at two units per pixel.
        {200, 300, {{200, 300}, {212, 300}, {200, 312}}, {{220, 300}, {200, 320}, {170, 300}}, "left camera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetMousePosition(c.mouseX, c.mouseY);
        DrawCameraPasses();
        for (const auto& [x, y] : c.red)
            EXPECT_TRUE(Near(ClientPixel(x, y), Red)) << x << "," << y;
        for (const auto& [x, y] : c.clear)
            EXPECT_FALSE(Near(ClientPixel(x, y), Red)) << x << "," << y;
    }
}

TEST_F(CursorTest, NoCursorInTheEditorCamerasPassNorWithoutAnyPicture)
{
    Ensure<COMPONENT::TAG::EditorCamera>(*entities);
    const Entity camera = AddCamera(0, 0, 0, {0, 0, 1, 1}, {0, 0, 0.5f}, 800, 600);
    entities->AddComponent(camera, COMPONENT::TAG::EditorCamera{});
    const Entity cursor = StepAndPaint(RedPicture());
    SetMousePosition(400, 300);
    DrawCameraPasses();
    EXPECT_TRUE(Near(ClientPixel(400, 300), Navy));

    // A game camera, and a picture that cannot be loaded: the blank one stands in.
    entities->RemoveComponent<COMPONENT::TAG::EditorCamera>(camera);
    entities->SetComponent(cursor, Cursor("Resources\\Textures\\NoSuchCursor.png"));
    DrawCameraPasses();
    EXPECT_FALSE(Near(ClientPixel(400, 300), Navy));
    EXPECT_TRUE(Near(ClientPixel(300, 300), Navy));
}

TEST(CursorComponent, ALongPathIsCutTo255Bytes)
{
    const std::string longPath(400, 'a');
    const Cursor cursor(longPath);
    EXPECT_EQ(std::strlen(cursor.Texture), 255u);
    EXPECT_EQ(cursor.Texture[255], '\0');
    EXPECT_STREQ(Cursor("x.png").Texture, "x.png");
}

} // namespace
