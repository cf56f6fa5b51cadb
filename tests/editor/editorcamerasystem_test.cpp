// The editor camera over Level1.scene: the middle button pans, the wheel zooms
// keeping the view's proportion.
#include "EditorSceneWorld.h"

#include "editor/EditorCameraSystem.h"

namespace {

using namespace editortest;

class EditorCamera : public EditorSceneTest {
protected:
    void SetUp() override
    {
        EditorSceneTest::SetUp();
        const float width = 1280.0f;
        const float height = 720.0f;
        world->AddSystem<EditorCameraSystem>(width, height);
        Pass();
    }

    void Wheel(int notches)
    {
        MoveTo({640, 360});
        Inject(eventkit::Wheel(0, notches));
        Pass();
    }
};

TEST_F(EditorCamera, MiddleDragPansOneUnitPerPixel)
{
    Drag({600, 300}, {700, 350}, SDL_BUTTON_MIDDLE);
    const auto moved = TransformOf(editorCamera).position;
    EXPECT_FLOAT_EQ(moved.x, -100.0f);
    EXPECT_FLOAT_EQ(moved.y, 50.0f);
    // Left and right drags leave it.
    Drag({600, 300}, {700, 350}, SDL_BUTTON_LEFT);
    Drag({600, 300}, {700, 350}, SDL_BUTTON_RIGHT);
    EXPECT_EQ(TransformOf(editorCamera).position, moved);
}

TEST_F(EditorCamera, NothingMovesWhileThePointerIsOverAnImGuiWindow)
{
    AddToolWindow();
    MoveTo(kInTool);
    Pass();
    Press(kInTool, SDL_BUTTON_MIDDLE);
    PassOverTool();
    MoveTo({kInTool.x + 50, kInTool.y + 30});
    Inject(eventkit::Wheel(0, 1));
    PassOverTool();
    EXPECT_EQ(TransformOf(editorCamera).position, (KV::KMFLOAT3{0.0f, 0.0f, -1.0f}));
    EXPECT_FLOAT_EQ(EditorCameraValue().Width, 1280.0f);
    // Out of the window, the pan is measured from the last step that looked.
    // ImGui learns where the pointer went in the frame after the move's step.
    MoveTo({1260, kInTool.y + 30});
    Pass(2);
    Release({1260, kInTool.y + 30}, SDL_BUTTON_MIDDLE);
    Pass();
    EXPECT_FLOAT_EQ(TransformOf(editorCamera).position.x, -210.0f);
    EXPECT_FLOAT_EQ(TransformOf(editorCamera).position.y, 30.0f);
}

TEST_F(EditorCamera, WheelZoomsKeepingTheProportion)
{
    Wheel(1);
    EXPECT_FLOAT_EQ(EditorCameraValue().Width, 1240.0f);
    Wheel(1);
    Wheel(1);
    EXPECT_FLOAT_EQ(EditorCameraValue().Width, 1160.0f);
    Wheel(-1);
    const KV::COMPONENT::Camera zoomed = EditorCameraValue();
    EXPECT_FLOAT_EQ(zoomed.Width, 1200.0f);
    EXPECT_FLOAT_EQ(zoomed.Height / zoomed.Width, 720.0f / 1280.0f);
    // The world across the window follows the view's size once the camera's
    // matrices are rebuilt in the next step.
    Pass();
    const KV::KMFLOAT4 viewport{0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)};
    const KV::KMFLOAT2 left = KV::ScreenToWorld(EditorCameraValue(), 0.0f, 360.0f, viewport);
    const KV::KMFLOAT2 right = KV::ScreenToWorld(EditorCameraValue(), static_cast<float>(kWidth), 360.0f, viewport);
    EXPECT_NEAR(std::fabs(right.x - left.x), 1200.0f, 0.5f);
}

TEST_F(EditorCamera, ZoomPastNothingDropsTheWholeStep)
{
    auto camera = EditorCameraValue();
    camera.Width = 20.0f;
    camera.Height = 11.25f;
    entities->SetComponent(editorCamera, camera);
    MoveTo({600, 300});
    Pass();
    Press({600, 300}, SDL_BUTTON_MIDDLE);
    Pass();
    MoveTo({650, 300});
    Inject(eventkit::Wheel(0, 1));
    Pass();
    EXPECT_FLOAT_EQ(EditorCameraValue().Width, 20.0f);
    EXPECT_FLOAT_EQ(TransformOf(editorCamera).position.x, 0.0f);
    // The next step pans by the whole distance from the last completed one.
    Pass();
    Release({650, 300}, SDL_BUTTON_MIDDLE);
    Pass();
    EXPECT_FLOAT_EQ(TransformOf(editorCamera).position.x, -50.0f);
}

} // namespace
