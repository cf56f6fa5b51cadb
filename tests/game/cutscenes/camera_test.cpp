// The game camera's shake, middle-button pan and follow, each in a world with
// the transform system, stepped by hand at 60 steps per second.
#include "game/cutscenes/CamShakeSystem.h"
#include "game/cutscenes/CameraControlData.h"
#include "game/cutscenes/CameraControlSystem.h"
#include "game/cutscenes/CameraFollowSystem.h"
#include "game/cutscenes/CameraPanner.h"
#include "game/cutscenes/RegisterComponentOnce.h"
#include "game/events/CamShake.h"
#include "game/events/ChangeScene.h"
#include "game/events/GameScene.h"

#include "kv/app/Input.h"
#include "kv/app/World.h"
#include "kv/board/AIData.h"
#include "kv/core/CalendarClock.h"
#include "kv/core/GameClock.h"
#include "kv/core/Random.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/render/FollowComponent.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformSystem.h"
#include "kv/transform/WorldTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

// Sets up a world with the entity, event and transform systems, and registers the engine's
// components ahead of the game's. Time scale, mouse buttons and mouse position are set through
// free functions rather than through the world, so they are reset in both SetUp and TearDown;
// otherwise one test's values would carry into the next.
class CameraWorld : public ::testing::Test {
protected:
    void SetUp() override {
        SetTimeScale(1.0);
        SetMouseButtons(0);
        SetMousePosition(0, 0);
        world = std::make_unique<World>();
        entities = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
        world->AddSystem<TransformSystem>();
        // What the engine's systems register before the game's.
        RegisterComponentOnce<AIData>(*entities);
        RegisterComponentOnce<Camera>(*entities);
        RegisterComponentOnce<TAG::EditorCamera>(*entities, ComponentForm::NotSaved);
    }

    void TearDown() override {
        // The world is destroyed before the globals are reset, so no system runs an update under
        // the restored values.
        world.reset();
        SetTimeScale(1.0);
        SetMouseButtons(0);
        SetMousePosition(0, 0);
    }

    // Builds an orthographic camera with the given size. The pan clamp treats width and height as
    // the view's extent, so 200 by 100 gives half-extents of 100 and 50 around the position.
    static Camera ViewOf(float width, float height) {
        return Camera({0, 0, 0}, Camera::Orthographic, false, 0, {0, 0, 1, 1}, -1.0f, 1.0f, 90.0f, width, height);
    }

    static Transform At(float x, float y) { return Transform({x, y, 0.0f}, {0, 0, 0}, {1, 1, 1}); }

    KMFLOAT3 Position(Entity e) const { return entities->GetComponent<Transform>(e).position; }

    // Each UpdateStep is one update, and the tests count 60 updates as one second.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            world->UpdateStep();
    }

    // Builds the event with EventManager::New and publishes it. The tests check state right after
    // a Publish with no update in between, so these handlers take effect during the call.
    template <class E, class... Args>
    void Publish(Args&&... args) {
        events->Publish(EventManager::New<E>(std::forward<Args>(args)...));
    }

    std::unique_ptr<World> world;
    EntityManager* entities = nullptr;
    EventManager* events = nullptr;
};

// --- shake -------------------------------------------------------------------

class Shake : public CameraWorld {
protected:
    // A 1920 by 1080 camera at (100, 50). One update places it before any shake begins.
    void SetUp() override {
        CameraWorld::SetUp();
        shake = world->AddSystem<CamShakeSystem>();
        camera = entities->CreateEntity(At(100.0f, 50.0f), WorldTransform(), LocalToWorld(), ViewOf(1920, 1080));
        Step(); // placed
    }

    // The offsets a shake of this magnitude gives after a reseed with `seed`.
    static std::vector<KMFLOAT3> Offsets(std::uint32_t seed, int updates, float magnitude) {
        // Draws two values per update, x first and then y, from the reseeded generator. The
        // expected offsets match only if the system draws in the same order from the same seed.
        SRand(seed);
        std::vector<KMFLOAT3> offsets;
        for (int i = 0; i < updates; ++i) {
            const float x = CamShakeSystem::Offset(Rand(), magnitude);
            const float y = CamShakeSystem::Offset(Rand(), magnitude);
            offsets.push_back({x, y, 0.0f});
        }
        return offsets;
    }

    CamShakeSystem* shake = nullptr;
    Entity camera;
};

TEST(ShakeOffset, SpansMinusOneToPlusTwoMagnitudesInThousandths) {
    struct Case {
        int r;
        float magnitude;
        float offset;
    };
    const Case cases[] = {
        {0, 11.0f, -11.0f},   {1000, 11.0f, 0.0f},    {3000, 11.0f, 22.0f},  {3001, 11.0f, -11.0f},
        {1500, 8.0f, 4.0f},   {32767, 10.0f, 17.57f},  {2999, 0.0f, 0.0f},    {1001, 2.0f, 0.002f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CamShakeSystem::Offset(c.r, c.magnitude), c.offset, 1e-4f) << "r " << c.r;
}

TEST_F(Shake, EachUpdateReplacesTheOffsetAndTheEndTakesItAway) {
    // The calendar clock is pinned at 4711 for this scope, so the reseed on the scene change uses
    // a known seed.
    ManualCalendarClock clock(4711);
    ScopedCalendarClock pinned(clock);
    const std::vector<KMFLOAT3> expected = Offsets(4711, 60, 11.0f);
    Publish<::EVENT::ChangeScene>("Resources\\Scenes\\Level1.scene", true, false); // reseeds with 4711
    Publish<CamShake>(1.0f, 11.0f);
    // Each update's position is home plus that update's offset alone. The previous offset is taken
    // away before the new one is added, so offsets never accumulate.
    for (int i = 0; i < 59; ++i) {
        Step();
        const KMFLOAT3 at = Position(camera);
        ASSERT_NEAR(at.x, 100.0f + expected[static_cast<std::size_t>(i)].x, 1e-3f) << "update " << i;
        ASSERT_NEAR(at.y, 50.0f + expected[static_cast<std::size_t>(i)].y, 1e-3f) << "update " << i;
        // The range from −11 to 22 is −1 to +2 magnitudes of 11.
        ASSERT_GE(at.x - 100.0f, -11.0f - 1e-3f);
        ASSERT_LE(at.x - 100.0f, 22.0f + 1e-3f);
    }
    Step(2); // the 60th update may still shake (float sum of the step); then it is over
    EXPECT_NEAR(Position(camera).x, 100.0f, 1e-3f);
    EXPECT_NEAR(Position(camera).y, 50.0f, 1e-3f);
    // offsetX is the offset the system currently holds applied; zero means there is nothing left
    // to take away.
    EXPECT_FLOAT_EQ(shake->offsetX, 0.0f);
}

TEST_F(Shake, OtherMovementDuringAShakeStaysUnderneathIt) {
    Publish<CamShake>(0.5f, 11.0f);
    Step(3);
    Transform moved = entities->GetComponent<Transform>(camera);
    // The outside move is kept once the shake ends, leaving the camera at 400. Only the system's
    // own offset is removed.
    moved.position.x += 300.0f; // a pan between two updates
    entities->SetComponent(camera, moved);
    Step(60);
    EXPECT_NEAR(Position(camera).x, 400.0f, 1e-3f);
    EXPECT_NEAR(Position(camera).y, 50.0f, 1e-3f);
}

TEST_F(Shake, APauseHoldsTheShakeAndItsTime) {
    Publish<CamShake>(0.5f, 11.0f);
    Step();
    const KMFLOAT3 shaken = Position(camera);
    // A time scale of 0 freezes both the applied offset and the remaining duration, which stays
    // above 0.4 of the 0.5 s.
    SetTimeScale(0.0);
    Step(120);
    EXPECT_EQ(Position(camera).x, shaken.x);
    EXPECT_GT(shake->duration, 0.4f);
    SetTimeScale(1.0);
    // About 0.48 s is left, roughly 29 updates, so 40 updates run past the end.
    Step(40);
    EXPECT_NEAR(Position(camera).x, 100.0f, 1e-3f);
}

TEST_F(Shake, ASceneChangeStopsTheShakeAndLeavesTheOffset) {
    // Both scene events are checked in turn, and the camera is moved back home between the two
    // rounds.
    for (const bool gameScene : {false, true}) {
        Publish<CamShake>(1.0f, 11.0f);
        Step(5);
        const KMFLOAT3 shaken = Position(camera);
        if (gameScene)
            Publish<::EVENT::GameScene>("Resources\\Scenes\\Level2.scene");
        else
            Publish<::EVENT::ChangeScene>("Resources\\Scenes\\Level2.scene", true, false);
        // The handler clears the duration and the offset record without subtracting the offset, so
        // the camera stays at its shaken position.
        EXPECT_EQ(shake->duration, 0.0f);
        EXPECT_EQ(shake->offsetX, 0.0f);
        Step(10);
        EXPECT_EQ(Position(camera).x, shaken.x) << "game scene " << gameScene;
        EXPECT_EQ(Position(camera).y, shaken.y);
        Transform back = entities->GetComponent<Transform>(camera);
        back.position = {100.0f, 50.0f, 0.0f};
        entities->SetComponent(camera, back);
    }
}

// A magnitude of 0 gives an offset of 0 for every random value. The camera created second never
// moves, even during the magnitude-8 shake.
TEST_F(Shake, ZeroMagnitudeHoldsTheCameraAndOnlyTheFirstCameraShakes) {
    const Entity second = entities->CreateEntity(At(-5.0f, -5.0f), WorldTransform(), LocalToWorld(), ViewOf(10, 10));
    Publish<CamShake>(0.5f, 0.0f);
    Step(10);
    EXPECT_EQ(Position(camera).x, 100.0f);
    Publish<CamShake>(0.5f, 8.0f);
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_EQ(Position(second).x, -5.0f);
    }
}

TEST_F(Shake, AShakeAskedForWithoutACameraWaitsForOne) {
    entities->RemoveEntity(camera);
    Publish<CamShake>(0.5f, 11.0f);
    Step(60);
    // With no camera, the duration is not consumed. The countdown starts with the first update
    // that finds a camera.
    EXPECT_FLOAT_EQ(shake->duration, 0.5f);
    camera = entities->CreateEntity(At(0.0f, 0.0f), WorldTransform(), LocalToWorld(), ViewOf(10, 10));
    Step();
    EXPECT_LT(shake->duration, 0.5f);
}

// --- pan -----------------------------------------------------------------------

TEST(PanClamp, KeepsTheViewInsideTheBoundsAndTheUpperBoundWins) {
    struct Case {
        const char* what;
        float delta, low, high, min, max, moved;
    };
    // Clamp returns how far a view spanning low to high may move by delta within min to max. When
    // the view is wider than the bounds, the upper bound wins: the edge at 960 moved by −460 lands
    // on 500. A view already below the bounds is pushed up until low reaches −500, which gives
    // 200.
    const Case cases[] = {
        {"free", 10.0f, -100.0f, 100.0f, -500.0f, 500.0f, 10.0f},
        {"right edge 4 below max", 10.0f, -100.0f, 496.0f, -500.0f, 500.0f, 4.0f},
        {"left edge 3 above min", -10.0f, -497.0f, 100.0f, -500.0f, 500.0f, -3.0f},
        {"edge exactly on a bound stays", 0.0f, -500.0f, 500.0f, -500.0f, 500.0f, 0.0f},
        {"view wider than the bounds", -10.0f, -960.0f, 960.0f, -500.0f, 500.0f, -460.0f},
        {"wider, dragged the other way", 10.0f, -960.0f, 960.0f, -500.0f, 500.0f, -460.0f},
        {"zero bounds", 5.0f, -960.0f, 960.0f, 0.0f, 0.0f, -960.0f},
        {"already outside below", 0.0f, -700.0f, -200.0f, -500.0f, 500.0f, 200.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CameraControlSystem::Clamp(c.delta, c.low, c.high, c.min, c.max), c.moved) << c.what;
}

class Pan : public CameraWorld {
protected:
    void SetUp() override {
        CameraWorld::SetUp();
        control = world->AddSystem<CameraControlSystem>();
    }

    // Creates a camera with CameraControlData bounds and places it with one update.
    Entity AddControlled(float x, float y, const KMFLOAT3& min, const KMFLOAT3& max, float width = 200.0f,
                         float height = 100.0f) {
        CameraControlData data;
        data.Min = min;
        data.Max = max;
        const Entity e = entities->CreateEntity(At(x, y), WorldTransform(), LocalToWorld(), ViewOf(width, height), data);
        Step();
        return e;
    }

    CameraControlSystem* control = nullptr;
};

TEST_F(Pan, TheFirstHeldUpdateMeasuresFromTheOriginThenFromEachSnapshot) {
    const Entity camera = AddControlled(0.0f, 0.0f, {-1000, -1000, 0}, {1000, 1000, 0});
    SetMousePosition(30, 20);
    SetMouseButtons(16);
    Step();
    // No snapshot exists before the first held update, so the delta is measured from the origin
    // and the camera moves the full (30, 20).
    EXPECT_FLOAT_EQ(Position(camera).x, 30.0f);
    EXPECT_FLOAT_EQ(Position(camera).y, 20.0f);
    SetMousePosition(35, 10);
    Step();
    EXPECT_FLOAT_EQ(Position(camera).x, 35.0f);
    EXPECT_FLOAT_EQ(Position(camera).y, 10.0f);
    // Moves with the button up are taken in, so pressing again does not jump.
    SetMouseButtons(0);
    SetMousePosition(300, 300);
    Step();
    SetMouseButtons(16);
    Step();
    EXPECT_FLOAT_EQ(Position(camera).x, 35.0f);
    SetTimeScale(0.0); // the pan needs no game time
    SetMousePosition(301, 300);
    Step();
    // Moving the mouse by 1 moves the camera by 1 even though the time scale is 0.
    EXPECT_FLOAT_EQ(Position(camera).x, 36.0f);
}

TEST_F(Pan, BothAxesAreClampedAndEveryControlledCameraMovesWithinItsOwnBounds) {
    // A 200 x 100 view; the first camera's right edge is 4 below Max.x and its
    // view pokes 20 below Min.y.
    const Entity first = AddControlled(0.0f, 0.0f, {-500, -30, 0}, {104, 500, 0});
    const Entity second = AddControlled(0.0f, 0.0f, {0, 0, 0}, {0, 0, 0});
    SetMouseButtons(16);
    Step(); // the first delta from (0, 0) is 0: nothing moves
    EXPECT_FLOAT_EQ(Position(first).x, 0.0f);
    SetMousePosition(10, 0);
    Step();
    // The right edge starts at 100 with Max.x at 104, so a drag of 10 is cut to 4. The bottom edge
    // at −50 lies below Min.y at −30, so the view is pushed up by 20.
    EXPECT_FLOAT_EQ(Position(first).x, 4.0f);
    EXPECT_FLOAT_EQ(Position(first).y, 20.0f) << "a horizontal drag brings the view back inside vertically";
    // Zero bounds put the view's right and top edges on 0.
    EXPECT_FLOAT_EQ(Position(second).x, -100.0f);
    EXPECT_FLOAT_EQ(Position(second).y, -50.0f);
}

TEST(CameraControlJson, ReadsWhatItWritesAndFallsBackPerMember) {
    struct Case {
        const char* json;
        KMFLOAT3 min, max;
        float speed;
        bool reported;
    };
    const Case cases[] = {
        {R"({"Min": {"X": -1, "Y": -2, "Z": -3}, "Max": {"X": 4, "Y": 5, "Z": 6}, "Speed": 2.5})",
         {-1, -2, -3}, {4, 5, 6}, 2.5f, false},
        {R"({"Min": {"X": -1, "Y": -2, "Z": -3}, "Max": {"X": 4, "Y": 5, "Z": 6}})", {-1, -2, -3}, {4, 5, 6}, 1.0f,
         true},
        {R"({"Min": [1, 2, 3], "Max": {"X": "4", "Y": 5}, "Speed": true})", {0, 0, 0}, {0, 5, 0}, 1.0f, true},
        {R"([1, 2])", {0, 0, 0}, {0, 0, 0}, 1.0f, true},
    };
    for (const Case& c : cases) {
        JsonDocument document;
        document.Parse(c.json);
        CameraControlData data;
        data.Speed = 7.0f;
        // Stdout is captured so the test can count the report lines a single Deserialize prints.
        testing::internal::CaptureStdout();
        data.Deserialize(document);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FLOAT_EQ(data.Min.x, c.min.x) << c.json;
        EXPECT_FLOAT_EQ(data.Min.z, c.min.z) << c.json;
        EXPECT_FLOAT_EQ(data.Max.x, c.max.x) << c.json;
        EXPECT_FLOAT_EQ(data.Max.y, c.max.y) << c.json;
        EXPECT_FLOAT_EQ(data.Speed, c.speed) << c.json;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), c.reported ? 1 : 0) << c.json << ": " << out;
    }
    // Round trip: the pretty-printed output writes Min as an object and reads back to the same
    // values.
    CameraControlData written;
    written.Min = {-10, -20, 0};
    written.Max = {30, 40, 1};
    written.Speed = 3.0f;
    std::ostringstream text;
    JsonOutputStream stream(text);
    PrettyWriter writer(stream);
    written.Serialize(writer);
    EXPECT_NE(text.str().find("\"Min\": {"), std::string::npos) << text.str();
    JsonDocument back;
    back.Parse(text.str().c_str());
    CameraControlData read;
    read.Deserialize(back);
    EXPECT_FLOAT_EQ(read.Max.y, 40.0f);
    EXPECT_FLOAT_EQ(read.Speed, 3.0f);
}

TEST(CameraPannerJson, AllEightKeysOrOneLineAndZeros) {
    struct Case {
        const char* json;
        KMFLOAT3 min, max;
        bool reported;
    };
    const Case cases[] = {
        {R"({"Minimum": {"X": 100, "Y": 50, "Z": 0}, "Maximum": {"X": 200, "Y": 60, "Z": 1}})", {100, 50, 0},
         {200, 60, 1}, false},
        {R"({"Minimum": {"X": 100, "Z": 0}, "Maximum": {"X": 200, "Y": null, "Z": 1}})", {100, 0, 0}, {200, 0, 1},
         true},
        {R"({"Maximum": 5})", {0, 0, 0}, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        JsonDocument document;
        document.Parse(c.json);
        CameraPanner panner;
        panner.Minimum = {9, 9, 9};
        testing::internal::CaptureStdout();
        panner.Deserialize(document);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FLOAT_EQ(panner.Minimum.x, c.min.x) << c.json;
        EXPECT_FLOAT_EQ(panner.Minimum.y, c.min.y) << c.json;
        EXPECT_FLOAT_EQ(panner.Maximum.x, c.max.x) << c.json;
        EXPECT_FLOAT_EQ(panner.Maximum.y, c.max.y) << c.json;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), c.reported ? 1 : 0) << c.json << ": " << out;
    }
}

// --- follow --------------------------------------------------------------------

class Follow : public CameraWorld {
protected:
    void SetUp() override {
        CameraWorld::SetUp();
        follow = world->AddSystem<CameraFollowSystem>();
    }

    // The follow system uses the panner's Minimum and Maximum as the dead zone around the camera.
    // The camera size matches the Shake fixture's camera.
    Entity AddCamera(float x, float y, const KMFLOAT3& minimum, const KMFLOAT3& maximum, bool active = true) {
        CameraPanner panner;
        panner.Minimum = minimum;
        panner.Maximum = maximum;
        Camera view = ViewOf(1920, 1080);
        view.Active = active;
        return entities->CreateEntity(At(x, y), WorldTransform(), LocalToWorld(), view, panner);
    }

    // Units carry AIData, which supplies the dead flag, and the FollowComponent tag that puts them
    // in the followed set.
    Entity AddUnit(float x, float y, bool dead = false) {
        AIData ai;
        ai.IsDead = dead;
        return entities->CreateEntity(At(x, y), WorldTransform(), LocalToWorld(), ai, FollowComponent());
    }

    CameraFollowSystem* follow = nullptr;
};

TEST_F(Follow, UnitsInsideTheDeadZoneLeaveTheCameraAtRest) {
    const Entity camera = AddCamera(0, 0, {100, 100, 0}, {100, 100, 0});
    AddUnit(100.0f, -100.0f); // on the edge counts as inside
    AddUnit(-50.0f, 20.0f);
    Step(120);
    EXPECT_FALSE(follow->_isFollowing);
    EXPECT_EQ(Position(camera).x, 0.0f);
}

TEST_F(Follow, AGlideStartsAStepLateRunsAtHalfRateThenFasterAndSnaps) {
    const Entity camera = AddCamera(0, 0, {0, 0, 0}, {0, 0, 0});
    AddUnit(100.0f, 0.0f);
    Step(); // placed by the transform system: the follow saw no world position yet
    Step(); // the unit is outside the zero dead zone: the glide starts, nothing moves
    EXPECT_TRUE(follow->_isFollowing);
    EXPECT_FLOAT_EQ(follow->_followRate, 0.5f);
    EXPECT_EQ(Position(camera).x, 0.0f);
    Step();
    // The first moving update uses a rate of 0.5: a distance of 100 × 0.5 / 60 gives 0.833.
    EXPECT_NEAR(Position(camera).x, 100.0f / 120.0f, 1e-4f);
    EXPECT_FLOAT_EQ(follow->_followRate, 0.95f) << "y is already within 16 of the centre";
    const float before = Position(camera).x;
    Step();
    // From then on, each update moves the remaining distance × 0.95 / 60.
    EXPECT_NEAR(Position(camera).x - before, (100.0f - before) * 0.95f / 60.0f, 1e-3f);
    int steps = 0;
    // The loop is capped at 2000 updates so that a glide that never ends fails the test instead of
    // hanging. The glide ends by snapping exactly onto the centre.
    while (follow->_isFollowing && steps < 2000) {
        Step();
        ++steps;
    }
    EXPECT_FALSE(follow->_isFollowing);
    EXPECT_EQ(Position(camera).x, 100.0f) << "snapped onto the centre";
    EXPECT_EQ(Position(camera).y, 0.0f);
}

TEST_F(Follow, GlidesTowardTheMiddleOfTheFollowedUnitsBoundingBox) {
    // The middle of the box spanned by (−300, −200) and (−100, −50) is (−200, −125). Exact
    // equality holds because the glide finishes with a snap.
    const Entity camera = AddCamera(0, 0, {10, 10, 0}, {10, 10, 0});
    AddUnit(-300.0f, -200.0f);
    AddUnit(-100.0f, -50.0f);
    Step(3000);
    EXPECT_EQ(Position(camera).x, -200.0f);
    EXPECT_EQ(Position(camera).y, -125.0f);
}

TEST_F(Follow, APausedGlideHoldsButSnapsWhenAlreadyClose) {
    const Entity camera = AddCamera(0, 0, {0, 0, 0}, {0, 0, 0});
    const Entity unit = AddUnit(200.0f, 0.0f);
    Step(3);
    ASSERT_TRUE(follow->_isFollowing);
    SetTimeScale(0.0);
    const float held = Position(camera).x;
    // While paused the camera holds still. Moving the unit to within 3 of the camera makes it snap
    // and stop within two updates, even with the time scale at 0.
    Step(60);
    EXPECT_EQ(Position(camera).x, held);
    Transform near = entities->GetComponent<Transform>(unit);
    near.position.x = held + 3.0f;
    entities->SetComponent(unit, near);
    Step(2);
    EXPECT_FALSE(follow->_isFollowing);
    EXPECT_EQ(Position(camera).x, held + 3.0f);
}

TEST_F(Follow, ADeadUnitPullsForOneMoreUpdateThenLosesTheTag) {
    AddCamera(0, 0, {1000, 1000, 0}, {1000, 1000, 0});
    const Entity dead = AddUnit(50.0f, 0.0f, true);
    Step(); // seen, tag removal queued
    // The tag on a dead unit is gone after a single update.
    EXPECT_FALSE(entities->HasComponent<FollowComponent>(dead));
}

TEST_F(Follow, InactiveAndEditorCamerasStayPut) {
    const Entity inactive = AddCamera(0, 0, {0, 0, 0}, {0, 0, 0}, false);
    CameraPanner panner;
    const Entity editor = entities->CreateEntity(At(0, 0), WorldTransform(), LocalToWorld(), ViewOf(10, 10), panner,
                                                 TAG::EditorCamera());
    AddUnit(400.0f, 400.0f);
    Step(200);
    // Neither an inactive camera nor one tagged EditorCamera is moved, and no glide starts.
    EXPECT_FALSE(follow->_isFollowing);
    EXPECT_EQ(Position(inactive).x, 0.0f);
    EXPECT_EQ(Position(editor).x, 0.0f);
}

} // namespace
