// PickingSystem driven through a world's fixed steps, with the mouse state set
// as the window's hooks set it and the viewport given through the seam: a
// 1024 x 512 viewport and cameras of that size, so one pixel is one world unit
// and the window centre is the camera position.
#include "EventLog.h"

#include "kv/ecs/Disabled.h"
#include "kv/app/Input.h"
#include "kv/gui/PickingSystem.h"
#include "kv/physics/AABB.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformSystem.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/ScreenToWorld.h"

#include "platform/MessageIds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace KV;
using COMPONENT::AABB;
using COMPONENT::Camera;
using COMPONENT::LocalToWorld;
using COMPONENT::Transform;
using COMPONENT::WorldTransform;
using platform::MK_LBUTTON;
using Lines = std::vector<std::string>;

namespace {

constexpr float Width = 1024.0f;
constexpr float Height = 512.0f;

class PickingTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetViewportReader([] { return KMFLOAT4{0.0f, 0.0f, Width, Height}; });
        SetMouseButtons(0);
        SetMousePosition(0, 0);
        world = std::make_unique<World>();
        entities = world->GetSystem<EntityManager>();
        entities->RegisterComponent<AABB>();
        world->AddSystem<TransformSystem>();
        world->AddSystem<CameraSystem>();
        picking = world->AddSystem<PickingSystem>();
        log = world->AddSystem<guitest::EventLog>();
        camera = AddCamera(0.0f, "c1");
    }

    void TearDown() override {
        world.reset();
        SetViewportReader({});
        SetMouseButtons(0);
        std::filesystem::remove(scenePath);
    }

    Entity AddCamera(float x, const std::string& name) {
        const Camera settings({0, 0, 0}, Camera::Orthographic, true, 0, {0, 0, 1, 1}, -1.0f, 1.0f, 0.0f, Width, Height);
        const Entity e = entities->CreateEntity(settings, Transform({x, 0, 0}, {0, 0, 0}, {1, 1, 1}),
                                                WorldTransform({x, 0, 0}, {0, 0, 0}, {1, 1, 1}), LocalToWorld());
        log->Name(e, name);
        // The camera's matrices are made by its system's step; the picking of
        // that step sees them from the next one on.
        world->UpdateStep();
        log->Take();
        return e;
    }

    Entity AddPickable(float x, float y, float halfWidth, float halfHeight, const std::string& name) {
        const Entity e = entities->CreateEntity(Transform({x, y, 0}, {0, 0, 0}, {1, 1, 1}),
                                                WorldTransform({x, y, 0}, {0, 0, 0}, {1, 1, 1}), LocalToWorld(),
                                                AABB(halfWidth, halfHeight, {0, 0, 0}));
        log->Name(e, name);
        return e;
    }

    // The cursor over a world point of a camera at x = 0.
    static void MouseAt(float worldX, float worldY) {
        SetMousePosition(static_cast<std::int32_t>(worldX + Width / 2), static_cast<std::int32_t>(Height / 2 - worldY));
    }

    Lines Step() {
        world->UpdateStep();
        return log->Take();
    }

    std::unique_ptr<World> world;
    EntityManager* entities = nullptr;
    PickingSystem* picking = nullptr;
    guitest::EventLog* log = nullptr;
    Entity camera;
    std::string scenePath = (std::filesystem::temp_directory_path() /
                             ("tessaril-picking-" + std::to_string(::getpid()) + ".scene"))
                                .string();
};

TEST_F(PickingTest, BordersOfTheBoxBelongToIt) {
    AddPickable(0, 0, 10, 5, "a");
    // Pixel steps are whole world units here; a point just outside needs the
    // seam to shift the viewport by a fraction of a pixel.
    struct Case {
        float x, y;
        float shift;
        bool hovered;
    } cases[] = {{10, 5, 0, true}, {-10, -5, 0, true}, {10, -5, 0, true}, {0, 0, 0, true},
                 {10, 0, -0.01f, false}, {0, 5, 0.01f, true}, {11, 0, 0, false}, {0, -6, 0, false}};
    for (const Case& c : cases) {
        SetViewportReader([&] { return KMFLOAT4{c.shift, 0.0f, Width, Height}; });
        MouseAt(c.x, c.y);
        const Lines lines = Step();
        EXPECT_EQ(!lines.empty(), c.hovered) << c.x << "," << c.y << " shifted " << c.shift;
    }
}

TEST_F(PickingTest, PressHoldTwiceAndRelease) {
    AddPickable(0, 0, 10, 5, "a");
    MouseAt(2, 2);
    SetMouseButtons(MK_LBUTTON);
    EXPECT_EQ(Step(), (Lines{"Clicked a /c1", "Press a /c1", "Hovered [a] /c1", "AllClicked [a] /c1",
                             "AllPress [a] /c1"}));
    for (int hold = 0; hold < 2; ++hold)
        EXPECT_EQ(Step(), (Lines{"Press a /c1", "Hovered [a] /c1", "AllPress [a] /c1"}));
    SetMouseButtons(0);
    EXPECT_EQ(Step(), (Lines{"Hovered [a] /c1", "Release a /c1", "AllRelease [a] /c1"}));
    EXPECT_EQ(Step(), (Lines{"Hovered [a] /c1"}));
    EXPECT_TRUE(picking->GetPressed().empty());
}

TEST_F(PickingTest, DraggingOntoTheEntityIsNoPress) {
    AddPickable(0, 0, 10, 5, "a");
    MouseAt(100, 100);
    SetMouseButtons(MK_LBUTTON);
    EXPECT_EQ(Step(), (Lines{"AllPress [] /c1"}));
    MouseAt(0, 0);
    EXPECT_EQ(Step(), (Lines{"Hovered [a] /c1", "AllPress [] /c1"}));
    SetMouseButtons(0);
    EXPECT_EQ(Step(), (Lines{"Hovered [a] /c1"}));
}

TEST_F(PickingTest, ReleaseOverAnotherPickableNamesBoth) {
    AddPickable(0, 0, 10, 5, "a");
    AddPickable(100, 0, 10, 5, "b");
    MouseAt(0, 0);
    SetMouseButtons(MK_LBUTTON);
    Step();
    MouseAt(100, 0);
    EXPECT_EQ(Step(), (Lines{"Hovered [b] /c1", "AllPress [a] /c1"}));
    SetMouseButtons(0);
    EXPECT_EQ(Step(), (Lines{"Hovered [b] /c1", "Release a /c1", "AllRelease [b] /c1"}));
}

TEST_F(PickingTest, OverlappingEntitiesAreAllHitInQueryOrder) {
    AddPickable(0, 0, 10, 5, "a");
    AddPickable(5, 0, 10, 5, "b");
    MouseAt(5, 0);
    SetMouseButtons(MK_LBUTTON);
    EXPECT_EQ(Step(), (Lines{"Clicked a /c1", "Press a /c1", "Clicked b /c1", "Press b /c1", "Hovered [a,b] /c1",
                             "AllClicked [a,b] /c1", "AllPress [a,b] /c1"}));
}

TEST_F(PickingTest, WithoutPickablesNothingIsPublishedAndTheMouseIsKept) {
    MouseAt(0, 0);
    SetMouseButtons(MK_LBUTTON);
    EXPECT_EQ(Step(), Lines{});
    EXPECT_EQ(picking->GetPreviousMouse().buttons, 0u);
    // The button held all along counts as a press once a pickable exists.
    AddPickable(0, 0, 10, 5, "a");
    EXPECT_EQ(Step().front(), "Clicked a /c1");
}

TEST_F(PickingTest, WithoutACameraNothingIsPublishedButTheMouseIsStored) {
    entities->RemoveEntity(camera);
    AddPickable(0, 0, 10, 5, "a");
    MouseAt(0, 0);
    SetMouseButtons(MK_LBUTTON);
    EXPECT_EQ(Step(), Lines{});
    EXPECT_EQ(picking->GetPreviousMouse().buttons, static_cast<std::uint64_t>(MK_LBUTTON));
}

TEST_F(PickingTest, TwoCamerasGatherTheirHitsAndReportTheClickOnce) {
    // Inactive and Disabled: it still maps the cursor.
    const Entity second = AddCamera(0.0f, "c2");
    Camera settings = entities->GetComponent<Camera>(second);
    settings.Active = false;
    entities->SetComponent(second, settings);
    entities->AddComponent(second, COMPONENT::TAG::Disabled{});
    // Named in query order, whichever archetype comes first.
    EntityQuery cameras{With<Camera>()};
    entities->RefreshQuery(cameras);
    ASSERT_EQ(cameras.GetEntities().size(), 2u);
    log->Name(cameras.GetEntities()[0], "c1");
    log->Name(cameras.GetEntities()[1], "c2");
    AddPickable(0, 0, 10, 5, "a");
    MouseAt(0, 0);
    SetMouseButtons(MK_LBUTTON);
    EXPECT_EQ(Step(), (Lines{"Clicked a /c1", "Press a /c1", "Hovered [a] /c1", "AllClicked [a] /c1",
                             "AllPress [a] /c1", "Press a /c2", "Hovered [a,a] /c2", "AllClicked [a] /c2",
                             "AllPress [a] /c2"}));
    SetMouseButtons(0);
    EXPECT_EQ(Step(), (Lines{"Hovered [a] /c1", "Release a /c1", "AllRelease [a] /c1", "Hovered [a,a] /c2"}));
}

TEST_F(PickingTest, BoxesFollowTheWorldTransformWithoutTheirOffset) {
    const Entity e = AddPickable(0, 0, 10, 5, "a");
    entities->SetComponent(e, AABB(10, 5, {50, 50, 0}));
    MouseAt(50, 50);
    EXPECT_EQ(Step(), Lines{});
    MouseAt(0, 0);
    EXPECT_EQ(Step(), (Lines{"Hovered [a] /c1"}));
    // Picking runs before the step composes the moved transform.
    entities->SetComponent(e, Transform({200, 0, 0}, {0, 0, 0}, {1, 1, 1}));
    MouseAt(200, 0);
    EXPECT_EQ(Step(), Lines{});
    EXPECT_EQ(Step(), (Lines{"Hovered [a] /c1"}));
}

// A handler that changes scene in the middle of the step: the step stops, so
// nothing more is said about the entities that went; the press stays with the
// scene in which it began, and the next scene hears neither its hold nor its
// release.
TEST_F(PickingTest, AHandlerClearingTheWorldEndsTheStep) {
    AddPickable(0, 0, 10, 5, "next");
    guitest::SaveScene(*world, scenePath);
    world->Clear();
    camera = AddCamera(0.0f, "c1");
    const Entity first = AddPickable(0, 0, 10, 5, "a");
    AddPickable(0, 0, 10, 5, "b");
    AddPickable(0, 0, 10, 5, "c");

    log->after = [&](const std::string& line) {
        if (line == "Clicked a /c1") {
            world->Clear();
            world->LoadScene(scenePath);
        }
    };
    MouseAt(0, 0);
    SetMouseButtons(MK_LBUTTON);
    EXPECT_EQ(Step(), (Lines{"Clicked a /c1"}));
    EXPECT_EQ(picking->GetPreviousMouse().buttons, static_cast<std::uint64_t>(MK_LBUTTON));
    EXPECT_TRUE(picking->GetPressed().empty()) << "the press on " << first.index << " outlived its scene";

    // The new scene: its entities get their world placement and the camera
    // its matrices in this step. While the button stays down, and when it
    // is let go, the new scene's entity is only hovered.
    log->after = nullptr;
    Step();
    const Lines held = Step();
    ASSERT_EQ(held.size(), 1u) << held.back();
    EXPECT_EQ(held[0].rfind("Hovered [", 0), 0u);
    SetMouseButtons(0);
    const Lines released = Step();
    ASSERT_EQ(released.size(), 1u) << released.back();
    EXPECT_EQ(released[0].rfind("Hovered [", 0), 0u);
    // The next press is one of the new scene.
    SetMouseButtons(MK_LBUTTON);
    const Lines pressed = Step();
    ASSERT_FALSE(pressed.empty());
    EXPECT_EQ(pressed[0].rfind("Clicked ", 0), 0u);
    EXPECT_EQ(picking->GetPressed().size(), 1u);
}

// A release handler that clears the world: the release is not repeated.
TEST_F(PickingTest, ClearingDuringTheReleaseDoesNotRepeatIt) {
    AddPickable(0, 0, 10, 5, "a");
    AddPickable(0, 0, 10, 5, "b");
    MouseAt(0, 0);
    SetMouseButtons(MK_LBUTTON);
    Step();
    log->after = [&](const std::string& line) {
        if (line.rfind("Release a", 0) == 0)
            world->Clear();
    };
    SetMouseButtons(0);
    EXPECT_EQ(Step(), (Lines{"Hovered [a,b] /c1", "Release a /c1"}));
    EXPECT_TRUE(picking->GetPressed().empty());
    EXPECT_EQ(Step(), Lines{});
}

} // namespace
