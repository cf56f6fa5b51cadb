/*
 * Maps GLSL type words to UniformType values and their byte sizes through a single table. Lookups
 * search the table linearly, by word or by type.
 */
#include "kv/render/UniformType.h"

#include <algorithm>
#include <iterator>

namespace KV {

namespace {

struct UniformTypeEntry {
    std::string_view word;
    UniformType type;
    std::size_t size;
};

// Sizes are in bytes: a mat4 is 16 floats of 4 bytes, so 64, and bool takes 1.
constexpr UniformTypeEntry UniformTypes[] = {
    {"bool", UniformType::Bool, 1},     {"int", UniformType::Int, 4},     {"uint", UniformType::UInt, 4},
    {"float", UniformType::Float, 4},   {"double", UniformType::Double, 8}, {"vec2", UniformType::Vec2, 8},
    {"vec3", UniformType::Vec3, 12},    {"vec4", UniformType::Vec4, 16},  {"mat4", UniformType::Mat4, 64},
};

} // namespace

// The match is exact and case-sensitive: "vec3" gives Vec3, while "ivec3" or "Vec3" give nullopt.
std::optional<UniformType> UniformTypeFromWord(std::string_view word) {
    const auto found = std::find_if(std::begin(UniformTypes), std::end(UniformTypes),
                                    [&](const UniformTypeEntry& entry) { return entry.word == word; });
    if (found == std::end(UniformTypes))
        return std::nullopt;
    return found->type;
}

// A type missing from the table has size 0.
std::size_t UniformValueSize(UniformType type) {
    const auto found = std::find_if(std::begin(UniformTypes), std::end(UniformTypes),
                                    [&](const UniformTypeEntry& entry) { return entry.type == type; });
    return found == std::end(UniformTypes) ? 0 : found->size;
}

} // namespace KV
