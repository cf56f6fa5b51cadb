// The value types a shader uniform can have in a Renderer's uniform set, and
// the GLSL type words that declare them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace KV {

enum class UniformType { Bool, Int, UInt, Float, Double, Vec2, Vec3, Vec4, Mat4 };

// "bool", "int", "uint", "float", "double", "vec2", "vec3", "vec4", "mat4";
// any other word (sampler2D, mat3, ...) declares nothing to the engine.
std::optional<UniformType> UniformTypeFromWord(std::string_view word);

// Bytes of one value of the type, as stored in a uniform value.
std::size_t UniformValueSize(UniformType type);

// Uniform name -> declared type; at most one entry per name.
using DeclaredUniforms = std::unordered_map<std::string, UniformType>;

} // namespace KV
