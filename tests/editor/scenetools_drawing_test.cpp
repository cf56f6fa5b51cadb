// The transform frame's handles and the selection rectangle as they reach the
// screen: read back from the editor camera's frame under Xvfb, and saved as
// PNG files in the build folder to look at.
#include "EditorSceneWorld.h"

#include "editor/SelectionSystem.h"
#include "editor/TransformFrameSystem.h"

#include "kv/render/FrameGrab.h"

#include <array>

namespace {

using namespace editortest;

using Rgba = std::array<int, 4>;

// Registered after the tools: reads the whole frame at the end of each
// camera's second pass, before the ImGui frame and the swap, and looks it up
// at the window pixels the editor camera shows.
class ToolsFrameGrab : public KV::test::FrameGrab {
public:
    Rgba At(Pixel p) const { return FramePixels::At(p.x, p.y); }
};

class EditorDrawing : public EditorSceneTest {
protected:
    void SetUp() override
    {
        EditorSceneTest::SetUp();
        world->AddSystem<TransformFrameSystem>();
        world->AddSystem<SelectionSystem>();
        grab = world->AddSystem<ToolsFrameGrab>();
    }

    // The left button pressed at (9700, -50) and the pointer moved to
    // (9900, -200), still down: a selection rectangle being drawn. Returns
    // where the pointer rests.
    Pixel DragUnderWay()
    {
        const Pixel from = PixelOf(9700.0f, -50.0f);
        MoveTo(from);
        Pass();
        Press(from);
        Pass();
        const Pixel to = PixelOf(9900.0f, -200.0f);
        MoveTo(to);
        Pass();
        return to;
    }

    ToolsFrameGrab* grab = nullptr;
};

bool Black(const Rgba& c)
{
    return c[0] < 8 && c[1] < 8 && c[2] < 8;
}

TEST_F(EditorDrawing, HandlesAndSelectionRectangleShowInTheEditorCamera)
{
    // The level stays loaded, but only the editor camera draws, cleared to
    // black, over a place of the world where nothing of the level lies.
    KV::EntityQuery gameCameras{KV::With<KV::COMPONENT::Camera>(), KV::Without<KV::COMPONENT::TAG::EditorCamera>()};
    entities->RefreshQuery(gameCameras);
    ASSERT_FALSE(gameCameras.GetEntities().empty());
    for (const KV::Entity camera : gameCameras.GetEntities()) {
        auto value = entities->GetComponent<KV::COMPONENT::Camera>(camera);
        value.Active = false;
        entities->SetComponent(camera, value);
    }
    auto view = EditorCameraValue();
    view.Clear = true;
    entities->SetComponent(editorCamera, view);
    auto place = TransformOf(editorCamera);
    place.position.x = 10000.0f;
    entities->SetComponent(editorCamera, place);
    const KV::Entity box = AddBox(10100.0f, 50.0f, 0.5f, 40.0f, 40.0f);
    Pass(2);
    ASSERT_GT(grab->width, 0);
    EXPECT_TRUE(Black(grab->At(PixelOf(10100.0f, 50.0f))));

    entities->AddComponent<KV::Selected>(box);
    Pass(2);
    // A selection drag under way from empty space, away from the handles.
    const Pixel to = DragUnderWay();
    EXPECT_TRUE(grab->Save("editor_handles_and_selection.png"));

    // The move handles: the square on the centre, the arrows up and right.
    EXPECT_FALSE(Black(grab->At(PixelOf(10100.0f, 50.0f))));
    EXPECT_FALSE(Black(grab->At(PixelOf(10100.0f, 50.0f + 40.0f))));
    EXPECT_FALSE(Black(grab->At(PixelOf(10100.0f + 40.0f, 50.0f))));
    EXPECT_TRUE(Black(grab->At(PixelOf(10100.0f + 40.0f, 50.0f + 40.0f))));
    EXPECT_TRUE(Black(grab->At(PixelOf(10100.0f - 40.0f, 50.0f))));

    // The rectangle: translucent green over black, nothing outside it.
    const Rgba inside = grab->At(PixelOf(9800.0f, -120.0f));
    EXPECT_NEAR(inside[0], 0, 2);
    EXPECT_NEAR(inside[1], 77, 3);
    EXPECT_NEAR(inside[2], 0, 2);
    EXPECT_TRUE(Black(grab->At(PixelOf(9690.0f, -120.0f))));
    EXPECT_TRUE(Black(grab->At(PixelOf(9800.0f, -210.0f))));

    // Rotate mode shows the rotator alone.
    Release(to);
    Pass();
    Key(true, SDL_SCANCODE_R, SDLK_r);
    Pass(2);
    Key(false, SDL_SCANCODE_R, SDLK_r);
    Pass();
    EXPECT_TRUE(grab->Save("editor_rotator.png"));
    EXPECT_TRUE(Black(grab->At(PixelOf(10100.0f, 50.0f + 60.0f))));
    EXPECT_TRUE(Black(grab->At(PixelOf(9800.0f, -120.0f))));
}

// Every camera's pass draws the rectangle with the camera being drawn. The
// drag is spanned in the editor camera's view; a game camera looking 200
// units further right, drawn last and cleared to black, shows the rectangle
// where that camera sees it, not where the editor camera does. Both look at a
// place of the world where nothing of the level lies.
TEST_F(EditorDrawing, SelectionRectangleIsDrawnWithTheCameraBeingDrawn)
{
    using namespace KV::COMPONENT;
    KV::EntityQuery levelCameras{KV::With<Camera>(), KV::Without<TAG::EditorCamera>()};
    entities->RefreshQuery(levelCameras);
    for (const KV::Entity camera : levelCameras.GetEntities()) {
        auto value = entities->GetComponent<Camera>(camera);
        value.Active = false;
        entities->SetComponent(camera, value);
    }
    auto place = TransformOf(editorCamera);
    place.position.x = 10000.0f;
    entities->SetComponent(editorCamera, place);
    Camera view({0.0f, 0.0f, 0.0f}, Camera::Orthographic, true, 1, {0.0f, 0.0f, 1.0f, 1.0f}, -1.0f, 1.0f, 90.0f,
                1280.0f, 720.0f);
    const KV::Entity gameCamera = entities->CreateEntity<Transform, WorldTransform, LocalToWorld, Camera>(
        Transform({10200.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), WorldTransform(),
        LocalToWorld(), view);
    Pass(2);
    ASSERT_GT(grab->width, 0);

    const Pixel to = DragUnderWay();
    EXPECT_TRUE(grab->Save("editor_selection_game_camera.png"));
    // Where the game camera shows the rectangle: translucent green over black.
    const Pixel inside = PixelOf(gameCamera, 9800.0f, -120.0f);
    ASSERT_GE(inside.x, 0);
    const Rgba shown = grab->At(inside);
    EXPECT_NEAR(shown[0], 0, 2);
    EXPECT_NEAR(shown[1], 77, 3);
    EXPECT_NEAR(shown[2], 0, 2);
    EXPECT_TRUE(Black(grab->At(PixelOf(gameCamera, 9690.0f, -120.0f))));
    // Where the editor camera would show it, right of that, nothing.
    EXPECT_TRUE(Black(grab->At(PixelOf(9890.0f, -120.0f))));
    Release(to);
    Pass();
}

TEST_F(EditorDrawing, HandlesOverTheLevelToLookAt)
{
    const KV::Entity box = AddBox(-200.0f, 100.0f, 0.5f, 40.0f, 40.0f);
    entities->AddComponent<KV::Selected>(box);
    Pass(2);
    const Pixel from = PixelOf(100.0f, 150.0f);
    MoveTo(from);
    Pass();
    Press(from);
    Pass();
    MoveTo(PixelOf(400.0f, -100.0f));
    Pass();
    EXPECT_TRUE(grab->Save("editor_over_level1.png"));
    // The level's camera is drawn last: the rectangle lies where it sees the
    // drag, the handles on the box in the editor camera's view.
    KV::EntityQuery levelCamera{KV::With<KV::COMPONENT::Camera>(),
                                KV::Without<KV::COMPONENT::TAG::EditorCamera>()};
    entities->RefreshQuery(levelCamera);
    ASSERT_EQ(levelCamera.GetEntities().size(), 1u);
    const KV::Entity level = levelCamera.GetEntities().front();
    const Rgba inside = grab->At(PixelOf(level, 250.0f, 25.0f));
    EXPECT_GT(inside[1], inside[0] + 40);
    EXPECT_GT(inside[1], inside[2] + 40);
    const Rgba corner = grab->At(PixelOf(level, 395.0f, -95.0f));
    EXPECT_GT(corner[1], corner[0] + 40);
    const Rgba arrow = grab->At(PixelOf(-200.0f, 100.0f + 40.0f));
    EXPECT_GT(arrow[1], arrow[0] + 40); // the up arrow is green
    Release(PixelOf(400.0f, -100.0f));
    Pass();
}

} // namespace
