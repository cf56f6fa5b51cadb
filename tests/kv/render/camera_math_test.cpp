/*
 * Checks the free camera and sprite matrix functions without GL: the view matrix built from a
 * camera position, orthographic and perspective projections, the reverse mapping from screen
 * pixels to world points, and the sprite model matrix. The sprite model matrix negates x, the view
 * adds the camera's x back, and the orthographic projection negates x again, so world x still
 * grows to the right on screen. Screen coordinates run with y downwards, while world y runs
 * upwards.
 */
#include "kv/render/CameraMath.h"
#include "kv/render/SpriteTransform.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace KV;

namespace {

// Compares all sixteen elements through glm's column-then-row indexing with a 1e-5 tolerance, and
// labels each failure with `what` and the element's place.
void ExpectMatrixNear(const glm::mat4& actual, const glm::mat4& expected, const char* what) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f) << what << " column " << c << " row " << r;
}

const glm::vec3 NoRotation(0.0f);
const glm::vec3 UnitScale(1.0f);

} // namespace

// For a 1920 x 1080 view the x scale is 1 / 960, negated for the mirror, and the y scale is 1 /
// 540. Depth maps near 0.01 and far 1 through -2 / (far - near) and -(far + near) / (far - near),
// which gives -2 / 0.99 and -1.01 / 0.99.
TEST(CameraMath, OrthographicCameraAtTheOrigin) {
    ExpectMatrixNear(CameraViewMatrix({0, 0, 0}, NoRotation), glm::mat4(1.0f), "view");
    const glm::mat4 p = CameraOrthographicProjection(1920, 1080, UnitScale, 0.01f, 1.0f);
    glm::mat4 expected(0.0f);
    expected[0][0] = -1.0f / 960;
    expected[1][1] = 1.0f / 540;
    expected[2][2] = -2.0f / 0.99f;
    expected[3][2] = -1.01f / 0.99f;
    expected[3][3] = 1.0f;
    ExpectMatrixNear(p, expected, "projection");
}

// The translation is (+100, -50) rather than (-100, -50), because x arrives already negated from
// the sprite path.
TEST(CameraMath, ViewIsBuiltFromTheMirroredPosition) {
    const glm::mat4 view = CameraViewMatrix({100, 50, 0}, NoRotation);
    ExpectMatrixNear(view, glm::translate(glm::mat4(1.0f), {100, -50, 0}), "view");
    // A sprite at world (100, 50) is drawn at x = -100 before the view: it lands on the centre.
    const glm::vec4 centre = view * glm::vec4(-100, 50, 0, 1);
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(centre.y, 0, 1e-5);
}

TEST(CameraMath, WorldXGrowsToTheRightOnScreen) {
    // Through view, mirrored projection and the sprite path's negated x.
    const glm::mat4 vp = CameraOrthographicProjection(200, 100, UnitScale, -1, 1) * CameraViewMatrix({10, 0, 0}, NoRotation);
    // Camera x is 10 and the view is 200 wide. World x -90 arrives as +90, the view adds 10 to
    // give 100, and the projection's -1 / 100 gives -1, the left edge. World x 110 arrives as
    // -110, becomes -100, and lands at +1, the right edge.
    const glm::vec4 left = vp * glm::vec4(-(10 - 100), 0, 0, 1);
    const glm::vec4 right = vp * glm::vec4(-(10 + 100), 0, 0, 1);
    EXPECT_NEAR(left.x, -1, 1e-5);
    EXPECT_NEAR(right.x, 1, 1e-5);
}

TEST(CameraMath, ScaleZoomsAndRollIsIgnored) {
    // A scale of 2 halves the visible extent, so the x scale doubles from 1 / 960 to 1 / 480.
    const glm::mat4 zoomed = CameraOrthographicProjection(1920, 1080, {2, 2, 1}, -1, 1);
    EXPECT_NEAR(zoomed[0][0], -1.0f / 480, 1e-8);
    EXPECT_NEAR(zoomed[1][1], 1.0f / 270, 1e-8);
    // A roll of 45 degrees about z must leave both the view and the screen view exactly as they
    // are without it.
    ExpectMatrixNear(CameraViewMatrix({3, 4, 5}, {0, 0, 45}), CameraViewMatrix({3, 4, 5}, NoRotation), "view roll");
    ExpectMatrixNear(CameraScreenViewMatrix({3, 4, 5}, {0, 0, 45}), CameraScreenViewMatrix({3, 4, 5}, NoRotation),
                     "screen view roll");
}

TEST(CameraMath, YawTurnsTheViewInDegrees) {
    // Yaw 90 degrees looks along -x (before the x mirror of the eye).
    const glm::mat4 view = CameraViewMatrix({0, 0, 0}, {0, 90, 0});
    const glm::vec4 ahead = view * glm::vec4(-1, 0, 0, 1);
    EXPECT_NEAR(ahead.z, -1, 1e-5);
}

TEST(CameraMath, PerspectiveProjection) {
    const glm::mat4 p = CameraPerspectiveProjection(90, 200, 100, UnitScale, 1, 3);
    EXPECT_NEAR(p[0][0], 0.5f, 1e-5);  // f / aspect, f = 1 at 90 degrees
    EXPECT_NEAR(p[1][1], 1.0f, 1e-5);
    EXPECT_NEAR(p[2][2], -2.0f, 1e-5); // -(3 + 1) / 2
    // This element copies -z into w for the perspective divide, which is why element [3][3] is
    // zero.
    EXPECT_NEAR(p[2][3], -1.0f, 1e-5);
    EXPECT_NEAR(p[3][2], -3.0f, 1e-5); // -2 * 1 * 3 / 2
    EXPECT_EQ(p[3][3], 0.0f);
}

// Each case gives the world point that a screen pixel should map to for one camera position, scale
// and viewport in pixels.
TEST(CameraMath, ScreenToWorldTable) {
    struct Case {
        glm::vec3 position;
        glm::vec3 scale;
        glm::vec4 viewport;
        glm::vec2 screen;
        glm::vec2 world;
    };
    const glm::vec4 full(0, 0, 1920, 1080);
    // The top-left pixel (0, 0) maps to (-960, 540), because screen y points down. With the camera
    // at (100, 50) it maps to (100 - 960, 50 + 540) = (-860, 590). A scale of 2 halves the extents
    // to (-480, 270).
    const Case cases[] = {
        {{0, 0, 0}, UnitScale, full, {0, 0}, {-960, 540}},
        {{0, 0, 0}, UnitScale, full, {1920, 1080}, {960, -540}},
        {{0, 0, 0}, UnitScale, full, {960, 540}, {0, 0}},
        {{100, 50, 0}, UnitScale, full, {960, 540}, {100, 50}},
        {{100, 50, 0}, UnitScale, full, {0, 0}, {-860, 590}},
        {{0, 0, 0}, {2, 2, 1}, full, {0, 0}, {-480, 270}},
        // A camera drawn into the right half: its viewport starts at x = 960.
        {{0, 0, 0}, UnitScale, {960, 0, 960, 1080}, {960, 0}, {-960, 540}},
    };
    for (const Case& c : cases) {
        // The projection stays 1920 x 1080 for every case; only the viewport in pixels changes
        // where the mapping starts.
        const glm::mat4 projection = CameraOrthographicProjection(1920, 1080, c.scale, 0.01f, 1.0f);
        const glm::mat4 screenView = CameraScreenViewMatrix(c.position, NoRotation);
        const glm::vec2 world = ScreenToWorldPoint(projection, screenView, c.viewport, c.screen.x, c.screen.y);
        EXPECT_NEAR(world.x, c.world.x, 1e-3) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(world.y, c.world.y, 1e-3) << c.screen.x << "," << c.screen.y;
    }
}

TEST(SpriteTransform, MirrorsXAndTakesDegrees) {
    // The sprite at (2, 3, 0.5) is rolled 90 degrees and scaled (4, 2, 1).
    const glm::mat4 m = SpriteModelMatrix({2, 3, 0.5f}, {0, 0, 90}, {4, 2, 1});
    const glm::vec4 origin = m * glm::vec4(0, 0, 0, 1);
    EXPECT_NEAR(origin.x, -2, 1e-5);
    EXPECT_NEAR(origin.y, 3, 1e-5);
    EXPECT_NEAR(origin.z, 0.5f, 1e-5);
    // Scale first (x by 4), then roll 90 degrees: +x goes to +y.
    const glm::vec4 corner = m * glm::vec4(1, 0, 0, 1);
    // The x of 1 is scaled to 4, rolled onto +y, and added to y 3, giving 7. Its x stays at the
    // mirrored -2.
    EXPECT_NEAR(corner.x, -2, 1e-4);
    EXPECT_NEAR(corner.y, 7, 1e-4);
    // Yaw is about y, pitch about x.
    const glm::vec4 yawed = SpriteModelMatrix({0, 0, 0}, {0, 90, 0}, {1, 1, 1}) * glm::vec4(1, 0, 0, 1);
    EXPECT_NEAR(yawed.z, -1, 1e-5);
    const glm::vec4 pitched = SpriteModelMatrix({0, 0, 0}, {90, 0, 0}, {1, 1, 1}) * glm::vec4(0, 1, 0, 1);
    EXPECT_NEAR(pitched.z, 1, 1e-5);
}
