/*
 * Checks the transform math against worked numbers: matrices composed from position, Euler angles
 * in radians and scale; the order in which the Euler rotations apply; and the inverse with its
 * determinant, including the identity returned for a singular matrix. glm matrices are
 * column-major, so expected values are written column by column.
 */
#include "kv/transform/TransformMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kEps = 1e-5f;

// got[c][r] is column c, row r, matching want laid out one column after another.
void ExpectMatrix(const glm::mat4& got, const float (&want)[16]) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(got[c][r], want[c * 4 + r], kEps) << "column " << c << " row " << r;
}

TEST(TransformMathTest, ComposeWorkedExamples) {
    // Position (1, 2, 3), no rotation, scale 2: x is mirrored in the translation.
    ExpectMatrix(KV::ComposeLocalToWorld({1, 2, 3}, {0, 0, 0}, {2, 2, 2}),
                 {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, -1, 2, 3, 1});

    // Rotation about z by c radians.
    const float c = 0.5f;
    const float cs = std::cos(c);
    const float sn = std::sin(c);
    ExpectMatrix(KV::ComposeLocalToWorld({0, 0, 0}, {0, 0, c}, {1, 1, 1}),
                 {cs, sn, 0, 0, -sn, cs, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    // The angles are radians, not degrees: pi/2 about z turns x into y.
    const glm::mat4 quarter = KV::ComposeLocalToWorld({0, 0, 0}, {0, 0, 1.5707964f}, {1, 1, 1});
    EXPECT_NEAR(quarter[0][0], 0.0f, kEps);
    EXPECT_NEAR(quarter[0][1], 1.0f, kEps);
}

TEST(TransformMathTest, EulerRotatesAboutXThenYThenZ) {
    const float a = 0.3f, b = -0.7f, c = 1.1f;
    const glm::mat4 euler = KV::MakeRotationEuler(a, b, c);
    // With column vectors the rightmost factor applies first, so X, then Y, then Z.
    const glm::mat4 product = KV::MakeRotationZ(c) * KV::MakeRotationY(b) * KV::MakeRotationX(a);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(euler[i][j], product[i][j], kEps);

    // RotY carries x to -z; RotX carries y to z.
    const glm::vec4 x = KV::MakeRotationY(1.5707964f) * glm::vec4(1, 0, 0, 0);
    EXPECT_NEAR(x.z, -1.0f, kEps);
    const glm::vec4 y = KV::MakeRotationX(1.5707964f) * glm::vec4(0, 1, 0, 0);
    EXPECT_NEAR(y.z, 1.0f, kEps);

    // A quarter turn about z takes (2, 0, 5) to (0, 2, 5); z is untouched.
    const glm::vec3 p = KV::RotateEuler({0, 0, 1.5707964f}, {2, 0, 5});
    EXPECT_NEAR(p.x, 0.0f, kEps);
    EXPECT_NEAR(p.y, 2.0f, kEps);
    EXPECT_NEAR(p.z, 5.0f, kEps);
}

TEST(TransformMathTest, InverseMatrixUndoesTheMatrixAndReportsTheDeterminant) {
    const glm::mat4 m = KV::ComposeLocalToWorld({4, -2, 1}, {0.2f, 0.4f, 0.6f}, {2, 3, 4});
    float det = 0;
    const glm::mat4 inv = KV::InverseMatrix(m, &det);
    // The rotation's determinant is 1, so the determinant is the product of the scales: 2 × 3 × 4
    // = 24.
    EXPECT_NEAR(det, 24.0f, 1e-3f);
    const glm::mat4 id = m * inv;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(id[i][j], i == j ? 1.0f : 0.0f, 1e-4f);
}

TEST(TransformMathTest, SingularMatrixGivesIdentity) {
    // Zero scale on x makes the matrix singular.
    const glm::mat4 zeroScale = KV::ComposeLocalToWorld({4, 5, 6}, {0, 0, 0}, {0, 1, 1});
    float det = 1;
    const glm::mat4 inv = KV::InverseMatrix(zeroScale, &det);
    EXPECT_EQ(det, 0.0f);
    EXPECT_EQ(inv, glm::mat4(1.0f));
    // With the determinant pointer omitted the all-zero matrix still yields the identity.
    EXPECT_EQ(KV::InverseMatrix(glm::mat4(0.0f)), glm::mat4(1.0f));
}

} // namespace
