// Vertex layouts: the list of attribute codes of a mesh, one per attribute in
// the order they are interleaved; attribute i goes to shader location i.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace KV {

enum class VertexAttribType : std::int32_t {
    Float = 0,
    Double = 1,
    Vec2 = 2,
    Vec3 = 3,
    Vec4 = 4,
    // Matrix shapes (5 to 13): no mesh uses them and a layout holding one is
    // refused, since one code would need several attribute locations.
    Mat2 = 5,
    Mat2x3,
    Mat2x4,
    Mat3x2,
    Mat3,
    Mat3x4,
    Mat4x2,
    Mat4x3,
    Mat4 = 13,
    // Codes above 13 carry no data but still use up their attribute location.
};

using VertexLayout = std::vector<VertexAttribType>;

struct VertexAttribFormat {
    int components = 0;   // 0 for a code that carries no data
    bool isDouble = false; // GL_DOUBLE components, else GL_FLOAT
    std::uint32_t bytes = 0;
};

// Format of one code; nullopt for the matrix shapes.
std::optional<VertexAttribFormat> VertexAttribFormatOf(VertexAttribType type);

// Bytes per vertex; nullopt when the layout holds a matrix shape or no data at all.
std::optional<std::uint32_t> VertexLayoutStride(const VertexLayout& layout);

} // namespace KV
