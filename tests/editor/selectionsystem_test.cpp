// Picking in the editor camera's view over Level1.scene: clicks take the
// topmost entity under the pointer, drags span a rectangle, and a transform
// handle being dragged keeps the selection still.
#include "EditorSceneWorld.h"

#include "editor/SelectionSystem.h"
#include "editor/TransformFrameSystem.h"

namespace {

using namespace editortest;

class Selection : public EditorSceneTest {
protected:
    void SetUp() override
    {
        EditorSceneTest::SetUp();
        selection = world->AddSystem<SelectionSystem>();
        // Two boxes over the level, the second one deeper and overlapping the
        // first on its right half; a third one apart.
        a = AddBox(-300.0f, 100.0f, 50.0f, 100.0f, 100.0f);
        b = AddBox(-250.0f, 100.0f, 60.0f, 100.0f, 100.0f);
        c = AddBox(300.0f, -200.0f, 50.0f, 40.0f, 40.0f);
        Pass();
    }

    SelectionSystem* selection = nullptr;
    KV::Entity a{}, b{}, c{};
};

TEST_F(Selection, ClickSelectsTheDeepestEntityUnderThePointer)
{
    Click(PixelOf(-330.0f, 100.0f)); // over A only
    EXPECT_EQ(SelectedEntities(), std::vector<KV::Entity>{a});

    Click(PixelOf(-270.0f, 110.0f)); // over A and B: B lies deeper
    EXPECT_EQ(SelectedEntities(), std::vector<KV::Entity>{b});

    Click(PixelOf(-270.0f, 110.0f)); // again: B stays, once
    EXPECT_EQ(SelectedEntities(), std::vector<KV::Entity>{b});

    Click(PixelOf(300.0f, -200.0f));
    EXPECT_EQ(SelectedEntities(), std::vector<KV::Entity>{c});
}

TEST_F(Selection, ShortDragIsAClickAndLongerOneARectangle)
{
    // Less than 8 units in both axes: a click at the release.
    Drag(PixelOf(-330.0f, 100.0f), PixelOf(-324.0f, 94.0f));
    EXPECT_EQ(SelectedEntities(), std::vector<KV::Entity>{a});

    // A rectangle touching B's and C's boxes, not A's.
    const Pixel from = PixelOf(-230.0f, 80.0f);
    const Pixel to = PixelOf(290.0f, -190.0f);
    Press(from);
    Pass();
    MoveTo(to);
    Pass();
    EXPECT_TRUE(selection->IsDragging());
    Release(to);
    Pass();
    EXPECT_FALSE(selection->IsDragging());
    EXPECT_FALSE(IsSelected(a));
    EXPECT_TRUE(IsSelected(b));
    EXPECT_TRUE(IsSelected(c));
    // Whatever else of the level it took touches the rectangle.
    for (const KV::Entity entity : SelectedEntities()) {
        const auto placed = entities->GetComponent<KV::COMPONENT::WorldTransform>(entity);
        const float halfWidth = std::fabs(placed.scale.x) / 2;
        const float halfHeight = std::fabs(placed.scale.y) / 2;
        EXPECT_LE(placed.position.x - halfWidth, 291.0f);
        EXPECT_GE(placed.position.x + halfWidth, -231.0f);
        EXPECT_LE(placed.position.y - halfHeight, 81.0f);
        EXPECT_GE(placed.position.y + halfHeight, -191.0f);
        EXPECT_FALSE(entities->HasComponent<KV::COMPONENT::TAG::EditorCamera>(entity));
    }
}

TEST_F(Selection, HandleDragLeavesTheSelection)
{
    Click(PixelOf(-330.0f, 100.0f));
    ASSERT_EQ(SelectedEntities(), std::vector<KV::Entity>{a});

    // Grabbing the move handle at A's centre is the transform frame's drag.
    world->AddSystem<TransformFrameSystem>();
    Pass();
    Drag(PixelOf(-300.0f, 100.0f), PixelOf(-200.0f, 150.0f));
    Pass();
    EXPECT_EQ(SelectedEntities(), std::vector<KV::Entity>{a});
}

TEST_F(Selection, DragEndingOverAnImGuiWindowSelectsNothing)
{
    Click(PixelOf(-330.0f, 100.0f));
    ASSERT_EQ(SelectedEntities(), std::vector<KV::Entity>{a});
    AddToolWindow();
    Pass();
    const Pixel from = PixelOf(-230.0f, 80.0f);
    MoveTo(from);
    Pass();
    Press(from);
    Pass();
    EXPECT_TRUE(selection->IsDragging());
    MoveTo(kInTool);
    PassOverTool(2);
    EXPECT_FALSE(selection->IsDragging());
    Release(kInTool);
    PassOverTool();
    Pass();
    EXPECT_EQ(SelectedEntities(), std::vector<KV::Entity>{a});
}

TEST_F(Selection, HandleDragWhoseEntityIsDestroyedEndsOnRelease)
{
    Click(PixelOf(-330.0f, 100.0f));
    TransformFrameSystem* frame = world->AddSystem<TransformFrameSystem>();
    Pass();
    const Pixel centre = PixelOf(-300.0f, 100.0f);
    MoveTo(centre);
    Pass();
    Press(centre);
    Pass();
    ASSERT_TRUE(frame->IsDragging());
    entities->RemoveEntity(a);
    Pass();
    Release(centre);
    Pass();
    EXPECT_FALSE(frame->IsDragging());
    Click(PixelOf(300.0f, -200.0f));
    EXPECT_EQ(SelectedEntities(), std::vector<KV::Entity>{c});
}

TEST_F(Selection, EditorCameraIsNeverPicked)
{
    // The editor camera sits at the origin with a scale of one.
    Click(PixelOf(0.0f, 0.0f));
    EXPECT_FALSE(IsSelected(editorCamera));
}

TEST_F(Selection, NothingWithoutAnActiveEditorCamera)
{
    auto camera = EditorCameraValue();
    camera.Active = false;
    entities->SetComponent(editorCamera, camera);
    Click(PixelOf(-330.0f, 100.0f));
    Drag(PixelOf(-400.0f, 200.0f), PixelOf(400.0f, -300.0f));
    EXPECT_TRUE(SelectedEntities().empty());
    EXPECT_FALSE(selection->IsDragging());
}

} // namespace
