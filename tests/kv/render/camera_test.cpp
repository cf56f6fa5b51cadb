#include "kv/render/Camera.h"
#include "kv/render/CameraMath.h"
#include "kv/render/ScreenToWorld.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <sstream>

using namespace KV;
using KV::COMPONENT::Camera;

namespace {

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

Camera FullHdCamera() {
    return Camera({0, 0, 0}, Camera::Orthographic, false, 0, {0, 0, 1, 1}, 0.01f, 1.0f, 90.0f, 1920.0f, 1080.0f);
}

void PlaceAt(Camera& camera, float x, float y) {
    camera.SetViewMatrix(CameraViewMatrix({x, y, 0}, glm::vec3(0)));
    camera.SetScreenViewMatrix(CameraScreenViewMatrix({x, y, 0}, glm::vec3(0)));
    camera.SetProjectionMatrix(
        CameraOrthographicProjection(camera.Width, camera.Height, glm::vec3(1), camera.ZNear, camera.ZFar));
}

// Restores reading the GL viewport when a test ends.
struct ViewportOverride {
    explicit ViewportOverride(KMFLOAT4 viewport) {
        SetViewportReader([viewport] { return viewport; });
    }
    ~ViewportOverride() { SetViewportReader({}); }
};

} // namespace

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
    EXPECT_EQ(Read(R"({"Type": "orthographic"})").Type, 1);
    EXPECT_EQ(Read(R"({"Type": "Orthographic"})").Type, 0);
    Camera camera = FullHdCamera();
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
    const Camera camera = Read(R"({"Color": {"G": 1}, "Viewport": {"X": 0.5}, "Width": "wide"})");
    EXPECT_EQ(camera.Color, (KMFLOAT3{0, 1, 0}));
    EXPECT_EQ(camera.Viewport, (KMFLOAT4{0.5f, 0, 1, 1}));
    EXPECT_EQ(camera.Width, 1920.0f); // wrong kind: reported, default used
}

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
        PlaceAt(camera, c.cameraX, c.cameraY);
        const KMFLOAT2 world = ScreenToWorld(camera, c.screenX, c.screenY);
        EXPECT_NEAR(world.x, c.worldX, 1e-3) << c.screenX << "," << c.screenY;
        EXPECT_NEAR(world.y, c.worldY, 1e-3) << c.screenX << "," << c.screenY;
        const KMFLOAT2 point = ScreenToWorld(camera, KMFLOAT2{c.screenX, c.screenY});
        EXPECT_EQ(point, world);
    }
}
