// Conversions between the engine's plain float records, which components store,
// and the GLM types the physics and transform arithmetic works in.
#pragma once

#include "kv/core/Math.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstring>

namespace KV {

inline glm::vec3 ToGlm(const KMFLOAT3& v) { return {v.x, v.y, v.z}; }
inline KMFLOAT3 ToKm(const glm::vec3& v) { return KMFLOAT3(v.x, v.y, v.z); }

// Both store sixteen floats column after column.
inline glm::mat4 ToGlm(const KMFLOAT4X4& m) {
    static_assert(sizeof(KMFLOAT4X4) == sizeof(glm::mat4));
    glm::mat4 out;
    std::memcpy(static_cast<void*>(&out), &m, sizeof out);
    return out;
}

inline KMFLOAT4X4 ToKm(const glm::mat4& m) {
    KMFLOAT4X4 out;
    std::memcpy(static_cast<void*>(&out), &m, sizeof out);
    return out;
}

inline KMFLOAT4X4 IdentityMatrix() { return ToKm(glm::mat4(1.0f)); }

} // namespace KV
