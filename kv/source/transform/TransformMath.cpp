/*
 * Builds rotation, inverse and local-to-world matrices from the engine's ApproxSin and ApproxCos.
 * Euler rotations multiply Z·Y·X, and ComposeLocalToWorld scales the rotation's columns and stores
 * the position, with x negated, as the translation column.
 */
#include "kv/transform/TransformMath.h"

#include "kv/core/Math.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace KV {

namespace {
// The engine's own polynomial sine and cosine, so matrices are the same on every machine.
float Sin(float a) { return ApproxSin(a); }
float Cos(float a) { return ApproxCos(a); }
} // namespace

glm::mat4 MakeRotationX(float a) {
    const float c = Cos(a);
    const float s = Sin(a);
    // glm::mat4 takes columns, so the second and third arguments are the rotated Y and Z axes.
    return glm::mat4({1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1});
}

glm::mat4 MakeRotationY(float b) {
    const float c = Cos(b);
    const float s = Sin(b);
    return glm::mat4({c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1});
}

glm::mat4 MakeRotationZ(float c_) {
    const float c = Cos(c_);
    const float s = Sin(c_);
    return glm::mat4({c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
}

glm::mat4 MakeRotationEuler(float x, float y, float z) {
    // With column vectors the rightmost factor acts first: X, then Y, then Z.
    return MakeRotationZ(z) * MakeRotationY(y) * MakeRotationX(x);
}

// A zero or non-finite determinant yields the identity; callers can tell by passing `determinant`
// and checking it.
glm::mat4 InverseMatrix(const glm::mat4& m, float* determinant) {
    const float det = glm::determinant(m);
    if (determinant != nullptr) {
        *determinant = det;
    }
    if (det == 0.0f || !std::isfinite(det)) {
        return glm::mat4(1.0f);
    }
    return glm::inverse(m);
}

glm::mat4 ComposeLocalToWorld(glm::vec3 position, glm::vec3 rotation, glm::vec3 scale) {
    glm::mat4 m = MakeRotationEuler(rotation.x, rotation.y, rotation.z);
    // Scaling from the right multiplies each of the first three columns.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    // Example: position (2, 3, 4) becomes the column (-2, 3, 4, 1).
    m[3] = glm::vec4(-position.x, position.y, position.z, 1.0f);
    return m;
}

glm::vec3 RotateEuler(glm::vec3 rotation, glm::vec3 p) {
    // w is 0, so only the rotation applies and the point is treated as a direction.
    return glm::vec3(MakeRotationEuler(rotation.x, rotation.y, rotation.z) * glm::vec4(p, 0.0f));
}

} // namespace KV
