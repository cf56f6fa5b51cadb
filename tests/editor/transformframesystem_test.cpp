// The transform frame over Level1.scene: P, R and S choose the handles, and
// dragging one changes the selected entities' Transform.
#include "EditorSceneWorld.h"

#include "editor/TransformFrameSystem.h"

#include "kv/transform/Attach.h"
#include "kv/transform/Parent.h"

namespace {

using namespace editortest;

// Each test starts with two boxes, and only `box` is selected, so the frame acts on `box` alone
// and `other` shows whether unselected entities are left alone.
class TransformFrame : public EditorSceneTest {
protected:
    void SetUp() override
    {
        EditorSceneTest::SetUp();
        frame = world->AddSystem<TransformFrameSystem>();
        // The first three arguments are the position the tests check; the last two are the scale
        // (40 by 40) that the scale test starts from.
        box = AddBox(100.0f, 50.0f, 50.0f, 40.0f, 40.0f);
        other = AddBox(-200.0f, -100.0f, 50.0f, 40.0f, 40.0f);
        entities->AddComponent<KV::Selected>(box);
        // One pass before any test reads GetCentre, so the frame already sits on the selected box.
        Pass();
    }

    // Press and release each get their own pass, so the system sees the key down in one step and
    // up in the next.
    void Tap(SDL_Scancode scancode, SDL_Keycode sym)
    {
        Key(true, scancode, sym);
        Pass();
        Key(false, scancode, sym);
        Pass();
    }

    TransformFrameSystem* frame = nullptr;
    KV::Entity box{}, other{};
};

TEST_F(TransformFrame, MoveHandlesMoveAlongTheirAxes)
{
    ASSERT_EQ(frame->GetMode(), TransformFrameSystem::kMove);
    EXPECT_NEAR(frame->GetCentre().x, 100.0f, 0.01f);
    EXPECT_NEAR(frame->GetCentre().y, 50.0f, 0.01f);

    struct Case {
        const char* handle;
        float pressX, pressY; // relative to the centre
        float moveX, moveY;
        float expectX, expectY;
    };
    // For example, the up arrow is pressed 50 above the centre and dragged by (20, 32); only y
    // counts, so the box moves (0, 32). The press 70 above the centre hits no handle and moves
    // nothing.
    const Case cases[] = {
        {"square", 0.0f, 0.0f, 40.0f, 30.0f, 40.0f, 30.0f},
        {"up arrow", 10.0f, 50.0f, 20.0f, 32.0f, 0.0f, 32.0f},
        {"right arrow", 50.0f, 10.0f, 24.0f, -36.0f, 24.0f, 0.0f},
        {"nothing", 0.0f, 70.0f, 20.0f, 20.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        // Both values are read again for each case, because the case before has already moved the
        // box and the frame with it.
        const KV::KMFLOAT3 before = TransformOf(box).position;
        const KV::KMFLOAT3 centre = frame->GetCentre();
        const float x = centre.x + c.pressX;
        const float y = centre.y + c.pressY;
        Drag(PixelOf(x, y), PixelOf(x + c.moveX, y + c.moveY));
        Pass(); // the hierarchy composes the new centre
        EXPECT_FALSE(frame->IsDragging());
        const KV::KMFLOAT3 after = TransformOf(box).position;
        // A margin of one unit covers the rounding from PixelOf to whole pixels.
        EXPECT_NEAR(after.x - before.x, c.expectX, 1.01f);
        EXPECT_NEAR(after.y - before.y, c.expectY, 1.01f);
        EXPECT_EQ(TransformOf(other).position, (KV::KMFLOAT3{-200.0f, -100.0f, 50.0f}));
    }
}

// While P and S are both held, S decides. Letting go of S falls back to move, since P is still
// down.
TEST_F(TransformFrame, KeysChooseTheModeAndSWinsOverP)
{
    Tap(SDL_SCANCODE_R, SDLK_r);
    EXPECT_EQ(frame->GetMode(), TransformFrameSystem::kRotate);
    Key(true, SDL_SCANCODE_P, SDLK_p);
    Key(true, SDL_SCANCODE_S, SDLK_s);
    Pass();
    EXPECT_EQ(frame->GetMode(), TransformFrameSystem::kScale);
    Key(false, SDL_SCANCODE_S, SDLK_s);
    Pass();
    EXPECT_EQ(frame->GetMode(), TransformFrameSystem::kMove);
    Key(false, SDL_SCANCODE_P, SDLK_p);
    Pass();
    EXPECT_EQ(frame->GetMode(), TransformFrameSystem::kMove);
}

TEST_F(TransformFrame, RotatorTurnsByAFifthOfTheSweptAngle)
{
    Tap(SDL_SCANCODE_R, SDLK_r);
    ASSERT_EQ(frame->GetMode(), TransformFrameSystem::kRotate);
    // A quarter turn anticlockwise around the centre, from (30, 30) to (-30, 30).
    Drag(PixelOf(130.0f, 80.0f), PixelOf(70.0f, 80.0f));
    EXPECT_NEAR(TransformOf(box).rotation.z, 0.2f * 1.5707963f, 0.02f);
    // And back, clockwise.
    Drag(PixelOf(70.0f, 80.0f), PixelOf(130.0f, 80.0f));
    EXPECT_NEAR(TransformOf(box).rotation.z, 0.0f, 0.02f);
    // A press outside the rotator turns nothing.
    Drag(PixelOf(134.0f, 50.0f), PixelOf(100.0f, 90.0f));
    EXPECT_NEAR(TransformOf(box).rotation.z, 0.0f, 0.02f);
    EXPECT_EQ(TransformOf(box).position, (KV::KMFLOAT3{100.0f, 50.0f, 50.0f}));
}

TEST_F(TransformFrame, ScaleHandlesScaleByATenthOfTheMovement)
{
    Tap(SDL_SCANCODE_S, SDLK_s);
    ASSERT_EQ(frame->GetMode(), TransformFrameSystem::kScale);
    // The drag moves by (20, 20), but the right arrow takes only x: 40 + 20/10 = 42, and y stays
    // at 40.
    Drag(PixelOf(150.0f, 60.0f), PixelOf(170.0f, 80.0f)); // right scale arrow
    EXPECT_NEAR(TransformOf(box).scale.x, 42.0f, 0.11f);
    EXPECT_NEAR(TransformOf(box).scale.y, 40.0f, 0.001f);
    // The drag moves by (30, 40) from the centre: x is 42 + 3 = 45 and y is 40 + 4 = 44. Scaling
    // never moves the box.
    Drag(PixelOf(100.0f, 50.0f), PixelOf(130.0f, 90.0f)); // square: both axes
    EXPECT_NEAR(TransformOf(box).scale.x, 45.0f, 0.21f);
    EXPECT_NEAR(TransformOf(box).scale.y, 44.0f, 0.11f);
    EXPECT_EQ(TransformOf(box).position, (KV::KMFLOAT3{100.0f, 50.0f, 50.0f}));
}

TEST_F(TransformFrame, RotationWrapsPastAFullTurn)
{
    auto placed = TransformOf(box);
    placed.rotation.z = -6.0f;
    entities->SetComponent(box, placed);
    Tap(SDL_SCANCODE_R, SDLK_r);
    // A quarter turn clockwise takes 0.314 off: past -2 pi it gains a turn back.
    Drag(PixelOf(70.0f, 80.0f), PixelOf(130.0f, 80.0f));
    // -6 - 0.314 = -6.314 is below -6.283, so one turn is added back, giving about -0.031.
    EXPECT_NEAR(TransformOf(box).rotation.z, -6.0f - 0.2f * 1.5707963f + 6.2831855f, 0.02f);
}

TEST_F(TransformFrame, OnlyRootsOfTheSelectionMove)
{
    const KV::Entity child = AddBox(30.0f, 0.0f, 0.0f, 10.0f, 10.0f);
    entities->CreateEntity<KV::COMPONENT::Attach>(KV::COMPONENT::Attach(box, child));
    // Two passes are needed before the Attach entity has given the child its Parent.
    Pass(2);
    ASSERT_TRUE(entities->HasComponent<KV::COMPONENT::Parent>(child));
    // The child of a parent that stays unselected is a root of its own.
    const KV::Entity cousin = AddBox(40.0f, 0.0f, 0.0f, 10.0f, 10.0f);
    entities->CreateEntity<KV::COMPONENT::Attach>(KV::COMPONENT::Attach(other, cousin));
    entities->AddComponent<KV::Selected>(child);
    entities->AddComponent<KV::Selected>(cousin);
    Pass(2);
    ASSERT_TRUE(entities->HasComponent<KV::COMPONENT::Parent>(cousin));

    const KV::KMFLOAT3 centre = frame->GetCentre();
    Drag(PixelOf(centre.x, centre.y), PixelOf(centre.x + 20.0f, centre.y + 12.0f));
    EXPECT_NEAR(TransformOf(box).position.x, 120.0f, 1.01f);
    EXPECT_NEAR(TransformOf(box).position.y, 62.0f, 1.01f);
    // The child's position is relative to `box`, so it stays the same while `box` carries it
    // along. It is not moved a second time.
    EXPECT_EQ(TransformOf(child).position, (KV::KMFLOAT3{30.0f, 0.0f, 0.0f}));
    // The cousin moves by the drag (20, 12), from (40, 0) to (60, 12).
    EXPECT_NEAR(TransformOf(cousin).position.x, 60.0f, 1.01f);
    EXPECT_NEAR(TransformOf(cousin).position.y, 12.0f, 1.01f);
    EXPECT_EQ(TransformOf(other).position, (KV::KMFLOAT3{-200.0f, -100.0f, 50.0f}));
}

} // namespace
