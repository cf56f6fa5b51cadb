/*
 * Builds a sprite's model matrix from position, rotation in degrees and scale.
 */
#include "kv/render/SpriteTransform.h"

#include <glm/gtc/matrix_transform.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

namespace KV {

glm::mat4 SpriteModelMatrix(const glm::vec3& position, const glm::vec3& rotationDegrees, const glm::vec3& scale) {
    constexpr float DegreesToRadians = 0.017453292f;
    const glm::mat4 translation = glm::translate(glm::mat4(1.0f), {-position.x, position.y, position.z});
    // Yaw turns about y, pitch about x, roll about z; a rotation of (0, 90, 0) degrees gives yaw
    // 1.5708 radians.
    const glm::mat4 rotation = glm::yawPitchRoll(rotationDegrees.y * DegreesToRadians,
                                                 rotationDegrees.x * DegreesToRadians,
                                                 rotationDegrees.z * DegreesToRadians);
    // As the matrix is T * R * S, a vertex is scaled first, then rotated, then translated.
    return glm::scale(translation * rotation, scale);
}

} // namespace KV
