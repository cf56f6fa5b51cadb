// Matrix composition of the transform hierarchy. Matrices are column-major
// (a point p maps to M p, a product A B applies B first); angles are radians,
// fed to the engine's approximate sine and cosine.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace KV {

glm::mat4 MakeRotationX(float a);
glm::mat4 MakeRotationY(float b);
glm::mat4 MakeRotationZ(float c);
// RotZ(z) RotY(y) RotX(x): about x first, then y, then z.
glm::mat4 MakeRotationEuler(float x, float y, float z);

// The inverse from cofactors over the determinant, which is stored when asked
// for. A singular matrix (determinant 0 or not finite) has no inverse: the
// identity is returned instead, so a child attached to a zero-scaled parent
// keeps a usable matrix.
glm::mat4 InverseMatrix(const glm::mat4& m, float* determinant = nullptr);

// Translate(-x, y, z) RotEuler(rotation) Scale(scale): the x of the position is
// mirrored, as in the renderer's model matrix.
glm::mat4 ComposeLocalToWorld(glm::vec3 position, glm::vec3 rotation, glm::vec3 scale);

// RotEuler(rotation) applied to the point p (rotation part only).
glm::vec3 RotateEuler(glm::vec3 rotation, glm::vec3 p);

} // namespace KV
