/*
 * Checks the Camera component and the code that uses it: the defaults of a new record against
 * those filled in from JSON, the type names, a save-and-load round trip, malformed members,
 * copies, the matrices CameraSystem::UpdateMatrices computes from a WorldTransform, and
 * ScreenToWorld. Read and Write pass a camera through JSON text, so each test goes through
 * Deserialize or Serialize exactly as a scene file does. ScreenToWorld gets its viewport from a
 * replaceable reader, and ViewportOverride fixes that reader to a given value for one scope.
 */
#include "kv/render/Camera.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/ScreenToWorld.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <sstream>

using namespace KV;
using KV::COMPONENT::Camera;
using KV::COMPONENT::WorldTransform;

namespace {

// A parse error fails the test but still deserializes, so later checks see whatever Deserialize
// does with the document.
Camera Read(const char* json) {
    JsonDocument document;
    document.Parse(json);
    EXPECT_FALSE(document.HasParseError()) << json;
    Camera camera;
    camera.Deserialize(document);
    return camera;
}

std::string Write(const Camera& camera) {
    std::ostringstream text;
    JsonOutputStream stream(text);
    PrettyWriter writer(stream);
    camera.Serialize(writer);
    return text.str();
}

// These values are the same ones a file holding only "Type" reads back as, except that Type is 0
// here.
Camera FullHdCamera() {
    return Camera({0, 0, 0}, Camera::Orthographic, false, 0, {0, 0, 1, 1}, 0.01f, 1.0f, 90.0f, 1920.0f, 1080.0f);
}

WorldTransform At(float x, float y, KMFLOAT3 scale = {1, 1, 1}, KMFLOAT3 rotation = {0, 0, 0}) {
    return WorldTransform({x, y, 0}, rotation, scale);
}

// Restores reading the GL viewport when a test ends.
struct ViewportOverride {
    // Fixes the viewport to a constant, so ScreenToWorld can run without asking GL for the current
    // viewport.
    explicit ViewportOverride(KMFLOAT4 viewport) {
        SetViewportReader([viewport] { return viewport; });
    }
    ~ViewportOverride() { SetViewportReader({}); }
};

} // namespace

// A constructed record and a deserialized one differ: ZNear is -1 against 0.01, and Width is 0
// against 1920. Members that are absent from the file take the file's defaults.
TEST(Camera, DefaultsOfARecordAndOfTheFile) {
    const Camera fresh;
    EXPECT_EQ(fresh.Type, 0);
    EXPECT_TRUE(fresh.Active);
    EXPECT_EQ(fresh.ZNear, -1.0f);
    EXPECT_EQ(fresh.Width, 0.0f);
    EXPECT_EQ(fresh.GetViewMatrix(), glm::mat4(1.0f));

    const Camera read = Read(R"({"Type": "Perspective"})");
    EXPECT_EQ(read.Type, 1);
    EXPECT_TRUE(read.Active);
    EXPECT_FALSE(read.Clear);
    EXPECT_EQ(read.Color, (KMFLOAT3{0, 0, 0}));
    EXPECT_FLOAT_EQ(read.ZNear, 0.01f);
    EXPECT_EQ(read.ZFar, 1.0f);
    EXPECT_EQ(read.FOV, 90.0f);
    EXPECT_EQ(read.Width, 1920.0f);
    EXPECT_EQ(read.Height, 1080.0f);
    EXPECT_EQ(read.Viewport, (KMFLOAT4{0, 0, 1, 1}));
}

TEST(Camera, TypeNamesAndRoundTrip) {
    // Names are matched case by case: lowercase "orthographic" reads as type 1, not 0.
    EXPECT_EQ(Read(R"({"Type": "orthographic"})").Type, 1);
    EXPECT_EQ(Read(R"({"Type": "Orthographic"})").Type, 0);
    Camera camera = FullHdCamera();
    // A Type of 5 reads back as 1, and Priority is not saved, so it returns as 0.
    camera.Type = 5;
    camera.Clear = true;
    camera.Priority = -3;
    camera.Color = {0.5f, 0.25f, 1};
    camera.Viewport = {0.5f, 0, 0.5f, 1};
    const Camera back = Read(Write(camera).c_str());
    EXPECT_EQ(back.Type, 1);
    EXPECT_TRUE(back.Clear);
    EXPECT_EQ(back.Priority, 0); // not part of the file
    EXPECT_EQ(back.Color, camera.Color);
    EXPECT_EQ(back.Viewport, camera.Viewport);
    EXPECT_FLOAT_EQ(back.ZNear, 0.01f);
    EXPECT_EQ(back.Width, 1920.0f);
}

TEST(Camera, MissingMembersOfColorAndViewport) {
    // A missing channel or edge takes its own default, and the others keep the values given. Width
    // is a string, so it reads as 1920.
    const Camera camera = Read(R"({"Color": {"G": 1}, "Viewport": {"X": 0.5}, "Width": "wide"})");
    EXPECT_EQ(camera.Color, (KMFLOAT3{0, 1, 0}));
    EXPECT_EQ(camera.Viewport, (KMFLOAT4{0.5f, 0, 1, 1}));
    EXPECT_EQ(camera.Width, 1920.0f); // wrong kind: reported, default used
}

// A number no float can hold is broken like a string would be: all of them on
// one line, each member taking its default, so the camera saves as valid JSON.
TEST(Camera, NumbersBeyondAFloatAreBrokenOnOneLine) {
    // Stdout is captured so the test can require exactly one warning line. That line lists Color.R
    // first, then ZNear, FOV and Viewport.Width, which is not their order in the text.
    testing::internal::CaptureStdout();
    const Camera camera =
        Read(R"({"ZNear": 1e100, "FOV": -1e39, "Color": {"R": 1e300, "G": 0.5}, "Viewport": {"Width": 4e38}})");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FLOAT_EQ(camera.ZNear, 0.01f);
    EXPECT_EQ(camera.FOV, 90.0f);
    EXPECT_EQ(camera.Color, (KMFLOAT3{0, 0.5f, 0}));
    EXPECT_EQ(camera.Viewport, (KMFLOAT4{0, 0, 1, 1}));
    EXPECT_EQ(out, "Component \"Camera\": member(s) \"Color.R\", \"ZNear\", \"FOV\", \"Viewport.Width\" missing or "
                   "malformed; keeping their previous values\n");
    // Parsing the saved text again shows that no out-of-range number reached the output.
    JsonDocument again;
    again.Parse(Write(camera).c_str());
    EXPECT_FALSE(again.HasParseError());
}

// Both copy construction and copy assignment must carry the matrices that UpdateMatrices computed.
TEST(Camera, CopiesCarryTheMatrices) {
    Camera a = FullHdCamera();
    CameraSystem::UpdateMatrices(a, At(3, 4));
    const Camera b = a;
    EXPECT_EQ(b.GetViewMatrix(), a.GetViewMatrix());
    Camera c;
    c = a;
    EXPECT_EQ(c.GetProjectionMatrix(), a.GetProjectionMatrix());
}

TEST(CameraSystem, OrthographicMatrices) {
    Camera camera = FullHdCamera();
    CameraSystem::UpdateMatrices(camera, At(0, 0));
    EXPECT_EQ(camera.GetViewMatrix(), glm::mat4(1.0f));
    const glm::mat4 p = camera.GetProjectionMatrix();
    EXPECT_FLOAT_EQ(p[0][0], -1.0f / 960);
    EXPECT_FLOAT_EQ(p[1][1], 1.0f / 540);
    EXPECT_FLOAT_EQ(p[2][2], -2.0f / 0.99f);
    EXPECT_FLOAT_EQ(p[3][2], -1.01f / 0.99f);

    // Moving the camera to (100, 50) changes only the view, a translation of (100, -50).
    CameraSystem::UpdateMatrices(camera, At(100, 50));
    const glm::mat4 expected = glm::translate(glm::mat4(1.0f), {100, -50, 0});
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(camera.GetViewMatrix()[c][r], expected[c][r], 1e-5);

    // The transform's scale of 2 reaches the projection, giving 1 / 480 and 1 / 270.
    CameraSystem::UpdateMatrices(camera, At(0, 0, {2, 2, 1}));
    EXPECT_FLOAT_EQ(camera.GetProjectionMatrix()[0][0], -1.0f / 480);
    EXPECT_FLOAT_EQ(camera.GetProjectionMatrix()[1][1], 1.0f / 270);
}

TEST(CameraSystem, RollChangesNoView) {
    Camera a = FullHdCamera();
    Camera b = FullHdCamera();
    CameraSystem::UpdateMatrices(a, At(5, 6));
    CameraSystem::UpdateMatrices(b, At(5, 6, {1, 1, 1}, {0, 0, 30}));
    EXPECT_EQ(a.GetViewMatrix(), b.GetViewMatrix());
    EXPECT_EQ(a.GetScreenViewMatrix(), b.GetScreenViewMatrix());
}

// For a perspective camera, UpdateMatrices raises a ZNear of 0 to 0.001 and writes it back into
// the component, not just into the matrix.
TEST(CameraSystem, PerspectiveRaisesZNearAndKeepsIt) {
    Camera camera = FullHdCamera();
    camera.Type = Camera::Perspective;
    camera.ZNear = 0;
    CameraSystem::UpdateMatrices(camera, At(0, 0));
    EXPECT_EQ(camera.ZNear, 0.001f);
    EXPECT_EQ(camera.GetProjectionMatrix()[2][3], -1.0f);
    EXPECT_NEAR(camera.GetProjectionMatrix()[1][1], 1.0f, 1e-5); // 90 degrees
}

// The cases repeat the mapping of the CameraMath table, now through the component and a fixed
// viewport. The float overload and the KMFLOAT2 overload must return identical points.
TEST(ScreenToWorld, ReadsTheViewportThroughItsSeam) {
    struct Case {
        float cameraX, cameraY;
        float screenX, screenY;
        float worldX, worldY;
    };
    const Case cases[] = {
        {0, 0, 0, 0, -960, 540},
        {0, 0, 1920, 1080, 960, -540},
        {0, 0, 960, 540, 0, 0},
        {100, 50, 960, 540, 100, 50},
        {100, 50, 0, 0, -860, 590},
    };
    const ViewportOverride viewport({0, 0, 1920, 1080});
    for (const Case& c : cases) {
        Camera camera = FullHdCamera();
        CameraSystem::UpdateMatrices(camera, At(c.cameraX, c.cameraY));
        const KMFLOAT2 world = ScreenToWorld(camera, c.screenX, c.screenY);
        EXPECT_NEAR(world.x, c.worldX, 1e-3) << c.screenX << "," << c.screenY;
        EXPECT_NEAR(world.y, c.worldY, 1e-3) << c.screenX << "," << c.screenY;
        const KMFLOAT2 point = ScreenToWorld(camera, KMFLOAT2{c.screenX, c.screenY});
        EXPECT_EQ(point, world);
    }
}
