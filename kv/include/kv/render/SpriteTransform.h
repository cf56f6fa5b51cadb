// The model matrix sprites are drawn with: T x R x S from a world transform,
// with the x translation negated (the drawing path mirrors x, see CameraMath.h)
// and the rotation angles in degrees (yaw y, pitch x, roll z).
#pragma once

#include <glm/glm.hpp>

namespace KV {

glm::mat4 SpriteModelMatrix(const glm::vec3& position, const glm::vec3& rotationDegrees, const glm::vec3& scale);

} // namespace KV
