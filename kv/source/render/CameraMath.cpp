/*
 * Builds camera view and projection matrices from a position and a rotation in degrees, and maps a
 * screen point back to world x and y. Both view builders mirror the position before looking along
 * the negated rotated z axis; the screen variant mirrors y as well as x. The orthographic and
 * perspective builders take the transform's scale, and ScreenToWorldPoint inverts a projection
 * times a screen view matrix.
 */
#include "kv/render/CameraMath.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace KV {

namespace {

// The rotated +z axis of the yaw-pitch-roll rotation (yaw about y, pitch about x).
glm::vec3 RotatedZAxis(const glm::vec3& rotationDegrees) {
    // Only pitch and yaw set the direction and roll (z) is ignored, so a zero rotation gives (0,
    // 0, 1).
    const float pitch = glm::radians(rotationDegrees.x);
    const float yaw = glm::radians(rotationDegrees.y);
    return {std::cos(pitch) * std::sin(yaw), -std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
}

glm::mat4 LookFrom(const glm::vec3& eye, const glm::vec3& rotationDegrees) {
    // The target is the eye minus the rotated +z, so a zero rotation looks down -z with world +y
    // as up.
    return glm::lookAtRH(eye, eye - RotatedZAxis(rotationDegrees), glm::vec3(0, 1, 0));
}

} // namespace

glm::mat4 CameraViewMatrix(const glm::vec3& position, const glm::vec3& rotationDegrees) {
    // Only x is mirrored here: a camera at x 5 puts the eye at x -5.
    return LookFrom({-position.x, position.y, position.z}, rotationDegrees);
}

glm::mat4 CameraScreenViewMatrix(const glm::vec3& position, const glm::vec3& rotationDegrees) {
    return LookFrom({-position.x, -position.y, position.z}, rotationDegrees);
}

glm::mat4 CameraOrthographicProjection(float width, float height, const glm::vec3& scale, float zNear, float zFar) {
    const float halfWidth = width * 0.5f / scale.x;
    const float halfHeight = height * 0.5f / scale.y;
    // Left is +halfWidth and right is -halfWidth, which flips x in clip space. Example: width 800
    // at scale.x 2 gives halfWidth 200.
    return glm::orthoRH_NO(halfWidth, -halfWidth, -halfHeight, halfHeight, zNear, zFar);
}

glm::mat4 CameraPerspectiveProjection(float fovDegrees, float width, float height, const glm::vec3& scale, float zNear,
                                      float zFar) {
    // Scale stretches the aspect: 800 x 600 at scale (1, 1) gives 1.333, and at scale.x 2 gives
    // 2.667.
    const float aspect = (scale.x * width) / (scale.y * height);
    const float halfFov = glm::radians(fovDegrees) * 0.5f;
    // f is the cotangent of half the field of view: 90 degrees gives a half angle of 45 and f = 1.
    const float f = std::cos(halfFov) / std::sin(halfFov);
    glm::mat4 projection(0.0f);
    projection[0][0] = f / aspect;
    projection[1][1] = f;
    // These terms map depth to -1..1 in a right-handed frame; the -1 below makes clip w equal to
    // -z.
    projection[2][2] = -(zFar + zNear) / (zFar - zNear);
    projection[2][3] = -1.0f;
    projection[3][2] = -2.0f * zNear * zFar / (zFar - zNear);
    return projection;
}

glm::vec2 ScreenToWorldPoint(const glm::mat4& projection, const glm::mat4& screenView, const glm::vec4& viewport,
                             float screenX, float screenY) {
    const glm::mat4 inverse = glm::inverse(projection * screenView);
    // Maps the screen point into -1..1 across the viewport (x, y, width, height) at the near plane
    // z = -1; x 400 in an 800-wide viewport starting at 0 becomes 0.
    const glm::vec4 ndc((screenX - viewport.x) / viewport.z * 2.0f - 1.0f,
                        (screenY - viewport.y) / viewport.w * 2.0f - 1.0f, -1.0f, 1.0f);
    const glm::vec4 q = inverse * ndc;
    // After the perspective divide, x and y are negated, the same mirroring the screen view
    // applies to the eye.
    return {-q.x / q.w, -q.y / q.w};
}

} // namespace KV
