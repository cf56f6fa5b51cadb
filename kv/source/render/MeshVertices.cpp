/*
 * Builds interleaved float vertex arrays and matching layouts for quads and line grids. Every quad
 * uses the same six corners from one table, scaled by half extents; the sprite quad adds a white
 * color and texture coordinates, the color quad only the color, and the plane quad only the
 * position. Grid vertices are line segment endpoints.
 */
#include "kv/render/MeshVertices.h"

#include <array>

namespace KV {

namespace {

struct QuadCorner {
    float x, y; // sign of the half extents
    // u runs against x and v against y: the corner at x = +1 has u = 0, and the one at y = +1 has
    // v = 0.
    float u, v;
};

// Two counter-clockwise triangles in mesh coordinates.
constexpr std::array<QuadCorner, 6> QuadCorners = {{
    {1, -1, 0, 1},
    {1, 1, 0, 0},
    {-1, 1, 1, 0},
    {1, -1, 0, 1},
    {-1, 1, 1, 0},
    {-1, -1, 1, 1},
}};

void AppendLine(std::vector<float>& out, float x0, float y0, float x1, float y1) {
    // Each line appends two vertices with z 0 and w 1.
    out.insert(out.end(), {x0, y0, 0.0f, 1.0f, x1, y1, 0.0f, 1.0f});
}

} // namespace

VertexLayout SpriteQuadLayout() {
    // Position, color and texture coordinate make 10 floats a vertex, matching SpriteQuadVertices.
    return {VertexAttribType::Vec4, VertexAttribType::Vec4, VertexAttribType::Vec2};
}

std::vector<float> SpriteQuadVertices(float halfWidth, float halfHeight) {
    std::vector<float> out;
    for (const QuadCorner& c : QuadCorners)
        out.insert(out.end(), {c.x * halfWidth, c.y * halfHeight, 0, 1, 1, 1, 1, 1, c.u, c.v});
    return out;
}

VertexLayout PlaneQuadLayout() {
    return {VertexAttribType::Vec4};
}

std::vector<float> PlaneQuadVertices(float halfWidth, float halfHeight) {
    std::vector<float> out;
    for (const QuadCorner& c : QuadCorners)
        out.insert(out.end(), {c.x * halfWidth, c.y * halfHeight, 0, 1});
    return out;
}

VertexLayout ColorQuadLayout() {
    return {VertexAttribType::Vec4, VertexAttribType::Vec4};
}

std::vector<float> ColorQuadVertices(float halfWidth, float halfHeight) {
    std::vector<float> out;
    for (const QuadCorner& c : QuadCorners)
        out.insert(out.end(), {c.x * halfWidth, c.y * halfHeight, 0, 1, 1, 1, 1, 1});
    return out;
}

VertexLayout GridLayout() {
    return {VertexAttribType::Vec4};
}

std::vector<float> GridVertices(float columns, float rows, float cellWidth, float cellHeight) {
    std::vector<float> out;
    // A float counter stops growing near 2^24; far below that a grid is nonsense anyway.
    constexpr float MaxLines = 65536;
    // Written with negations so NaN counts are rejected too.
    if (!(columns < MaxLines) || !(rows < MaxLines))
        return out;
    // Example: 2 columns, 1 row and cells of 10 give horizontal lines at y 0 and -10 running to x
    // -20, then vertical lines at x 0, -10 and -20: 5 lines, 80 floats.
    for (float r = 0; r <= rows; r += 1)
        AppendLine(out, 0, -r * cellHeight, -columns * cellWidth, -r * cellHeight);
    for (float c = 0; c <= columns; c += 1)
        AppendLine(out, -c * cellWidth, 0, -c * cellWidth, -rows * cellHeight);
    return out;
}

} // namespace KV
