/*
 * Checks the vertex tables and layout strides that the mesh helpers produce, comparing each float
 * of the quads and grid and each stride against hand-worked values.
 */
#include "kv/render/MeshVertices.h"

#include <gtest/gtest.h>

using namespace KV;

TEST(MeshVertices, SpriteQuadTable) {
    const auto v = SpriteQuadVertices(0.5f, 0.5f);
    // Six vertices of ten floats each: vec4 position, vec4 colour and vec2 uv, 40 bytes per
    // vertex.
    ASSERT_EQ(v.size(), 60u);
    EXPECT_EQ(VertexLayoutStride(SpriteQuadLayout()), 40u);
    // position, colour, uv per vertex; u runs 0 at +x to 1 at -x, v 0 at +y to 1 at -y.
    const float expected[6][10] = {
        {0.5f, -0.5f, 0, 1, 1, 1, 1, 1, 0, 1}, {0.5f, 0.5f, 0, 1, 1, 1, 1, 1, 0, 0},
        {-0.5f, 0.5f, 0, 1, 1, 1, 1, 1, 1, 0}, {0.5f, -0.5f, 0, 1, 1, 1, 1, 1, 0, 1},
        {-0.5f, 0.5f, 0, 1, 1, 1, 1, 1, 1, 0}, {-0.5f, -0.5f, 0, 1, 1, 1, 1, 1, 1, 1},
    };
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 10; ++k)
            EXPECT_FLOAT_EQ(v[i * 10 + k], expected[i][k]) << "vertex " << i << " float " << k;
}

TEST(MeshVertices, PlaneAndColorQuadsShareThePositions) {
    const auto sprite = SpriteQuadVertices(2.0f, 3.0f);
    const auto plane = PlaneQuadVertices(2.0f, 3.0f);
    const auto color = ColorQuadVertices(2.0f, 3.0f);
    // Plane vertices carry only the vec4 position (4 floats), while colour quads add a white vec4
    // colour (8 floats).
    ASSERT_EQ(plane.size(), 24u);
    ASSERT_EQ(color.size(), 48u);
    EXPECT_EQ(VertexLayoutStride(PlaneQuadLayout()), 16u);
    EXPECT_EQ(VertexLayoutStride(ColorQuadLayout()), 32u);
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(plane[i * 4 + k], sprite[i * 10 + k]);
            EXPECT_EQ(color[i * 8 + k], sprite[i * 10 + k]);
            EXPECT_EQ(color[i * 8 + 4 + k], 1.0f);
        }
}

TEST(MeshVertices, GridOfTwoColumnsAndOneRow) {
    const auto v = GridVertices(2, 1, 10, 20);
    ASSERT_EQ(v.size(), 10u * 4);
    // Ten vertices form five line pairs: two horizontal lines of width 2 x 10 and three vertical
    // lines of height 1 x 20, running toward negative x and y.
    const float expected[10][2] = {{0, 0},   {-20, 0},   {0, -20},   {-20, -20}, {0, 0},
                                   {0, -20}, {-10, 0}, {-10, -20}, {-20, 0},   {-20, -20}};
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(v[i * 4], expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i * 4 + 1], expected[i][1]) << i;
        // The w component is always 1.
        EXPECT_EQ(v[i * 4 + 3], 1.0f);
    }
    // Negative counts and an absurd column count both yield an empty table.
    EXPECT_TRUE(GridVertices(-1, -1, 1, 1).empty());
    EXPECT_TRUE(GridVertices(1e9f, 1, 1, 1).empty());
}

TEST(VertexLayout, Strides) {
    using T = VertexAttribType;
    struct Case {
        VertexLayout layout;
        std::optional<std::uint32_t> stride;
    };
    // Byte counts per code are Float 4, Double 8, Vec2 8, Vec3 12 and Vec4 16, so Double plus Vec3
    // gives 20.
    const Case cases[] = {
        {{T::Float}, 4u},
        {{T::Double, T::Vec3}, 20u},
        {{T::Vec2, T::Vec2}, 16u},
        {{T::Vec4, static_cast<T>(14), T::Vec2}, 24u}, // codes above 13 carry nothing
        {{T::Vec4, T::Mat4}, std::nullopt},            // matrix shapes are refused
        {{T::Mat2}, std::nullopt},
        {{}, std::nullopt},                            // stride 0 would divide by zero
        {{static_cast<T>(20)}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VertexLayoutStride(c.layout), c.stride);
}
