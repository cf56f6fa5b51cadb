/*
 * Uploads typed uniform values to GL, makes the default value for each uniform type, and copies
 * values between uniforms of the same type.
 */
#include "kv/render/ShaderValue.h"

#include <GL/glew.h>

#include <cstring>

namespace KV {

namespace {

KMFLOAT4X4 Identity() {
    KMFLOAT4X4 m;
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    return m;
}

} // namespace

// The GL call is chosen by type, and the data is read through As for that same type.
void ShaderValueBase::Upload() const {
    switch (type) {
    case UniformType::Bool:
        // A bool is sent as the integer 1 or 0.
        glUniform1i(location, *As<bool>() ? 1 : 0);
        break;
    case UniformType::Int:
        glUniform1i(location, *As<std::int32_t>());
        break;
    case UniformType::UInt:
        glUniform1ui(location, *As<std::uint32_t>());
        break;
    case UniformType::Float:
        glUniform1f(location, *As<float>());
        break;
    case UniformType::Double:
        glUniform1d(location, *As<double>());
        break;
    case UniformType::Vec2: {
        const auto& v = *As<KMFLOAT2>();
        glUniform2f(location, v.x, v.y);
        break;
    }
    case UniformType::Vec3: {
        const auto& v = *As<KMFLOAT3>();
        glUniform3f(location, v.x, v.y, v.z);
        break;
    }
    case UniformType::Vec4: {
        const auto& v = *As<KMFLOAT4>();
        glUniform4f(location, v.x, v.y, v.z, v.w);
        break;
    }
    case UniformType::Mat4:
        // The matrix is held row by row, so GL_TRUE has GL transpose it into its column-major
        // order.
        glUniformMatrix4fv(location, 1, GL_TRUE, &As<KMFLOAT4X4>()->m[0][0]);
        break;
    }
}

// Defaults: Bool true, scalars zero, Vec2 and Vec3 zero, Vec4 (0, 0, 0, 1), Mat4 identity. A type
// outside the switch yields a null handle.
ShaderValueHandle MakeDefaultShaderValue(UniformType type, std::int32_t location) {
    switch (type) {
    case UniformType::Bool:
        return MakeShaderValue(location, true);
    case UniformType::Int:
        return MakeShaderValue(location, std::int32_t{0});
    case UniformType::UInt:
        return MakeShaderValue(location, std::uint32_t{0});
    case UniformType::Float:
        return MakeShaderValue(location, 0.0f);
    case UniformType::Double:
        return MakeShaderValue(location, 0.0);
    case UniformType::Vec2:
        return MakeShaderValue(location, KMFLOAT2{});
    case UniformType::Vec3:
        return MakeShaderValue(location, KMFLOAT3{});
    case UniformType::Vec4:
        return MakeShaderValue(location, KMFLOAT4{0, 0, 0, 1});
    case UniformType::Mat4:
        return MakeShaderValue(location, Identity());
    }
    return nullptr;
}

void CopyShaderValue(const ShaderValueBase& from, ShaderValueBase& to) {
    // Copies raw bytes only when both types match and the objects differ, since memcpy onto itself
    // is undefined; otherwise the target is unchanged.
    if (from.type == to.type && &from != &to)
        std::memcpy(to.data, from.data, UniformValueSize(to.type));
}

} // namespace KV
