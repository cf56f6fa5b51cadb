// The camera matrices and the screen-to-world conversion, as plain functions of
// the camera's settings and world transform (no OpenGL, no entity store).
//
// Screen x is mirrored against world x through the whole drawing path: views
// are built from the negated camera x, the orthographic projection puts +x at
// the left edge and sprite drawing negates every object's x. The mirrors cancel,
// so larger world x is drawn further right. Angles are degrees, like the rest of
// the transform data.
#pragma once

#include <glm/glm.hpp>

namespace KV {

// Right-handed look-at from (-p.x, p.y, p.z) along the camera's rotated -z axis
// (yaw rotation.y, pitch rotation.x; roll has no effect), up (0, 1, 0).
glm::mat4 CameraViewMatrix(const glm::vec3& position, const glm::vec3& rotationDegrees);

// The same look-at from (-p.x, -p.y, p.z); used only to convert screen points.
glm::mat4 CameraScreenViewMatrix(const glm::vec3& position, const glm::vec3& rotationDegrees);

// Shows width / scale.x by height / scale.y world units, +x at the left edge.
glm::mat4 CameraOrthographicProjection(float width, float height, const glm::vec3& scale, float zNear, float zFar);

// Full vertical field of view in degrees; aspect (scale.x * width) / (scale.y * height).
glm::mat4 CameraPerspectiveProjection(float fovDegrees, float width, float height, const glm::vec3& scale, float zNear,
                                      float zFar);

// Smallest near distance a perspective camera may have.
inline constexpr float MinPerspectiveNear = 0.001f;

// Window client pixels (origin top-left, y down) to the world point on the
// camera's near plane. viewport is the GL viewport (x, y, width, height).
glm::vec2 ScreenToWorldPoint(const glm::mat4& projection, const glm::mat4& screenView, const glm::vec4& viewport,
                             float screenX, float screenY);

} // namespace KV
