/*
 * Checks the approximate sine and cosine at known angles and against the standard library over
 * [-10, 10]. It also checks the stored layout of the perspective matrix, clamped interpolation of
 * floats and three-float records, and the moves between float records and four-lane vectors, with
 * a few lane-wise operations.
 */
#include "kv/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace KV;

// Pi is rounded to float precision, so the sines at Pi and 3Pi/2 are compared within a tolerance,
// not exactly.
constexpr float Pi = 3.14159265358979f;

TEST(Math, SineAndCosineAtKnownAngles)
{
    const struct
    {
        float x, sin;
    } sines[] = {{0, 0}, {Pi / 6, 0.5f}, {Pi / 2, 1}, {Pi, 0}, {3 * Pi / 2, -1}, {-Pi / 2, -1}};
    for (const auto& c : sines)
        EXPECT_NEAR(ApproxSin(c.x), c.sin, 1e-6f) << c.x;

    const struct
    {
        float x, cos;
    } cosines[] = {{0, 1}, {Pi / 3, 0.5f}, {Pi, -1}, {2 * Pi, 1}};
    for (const auto& c : cosines)
        EXPECT_NEAR(ApproxCos(c.x), c.cos, 1e-6f) << c.x;
}

TEST(Math, SineAndCosineArePeriodicAndCloseToTheLibrary)
{
    // x drifts away from exact hundredths through float rounding; this does no harm, since both
    // sides of each comparison get the same x.
    for (float x = -10.0f; x <= 10.0f; x += 0.01f) {
        EXPECT_NEAR(ApproxSin(x + 2 * Pi), ApproxSin(x), 2e-6f) << x;
        EXPECT_NEAR(ApproxSin(x), std::sin(x), 2e-6f) << x;
        EXPECT_NEAR(ApproxCos(x), std::cos(x), 2e-6f) << x;
    }
}

TEST(Math, UndefinedAngleGivesUndefinedSine)
{
    EXPECT_TRUE(std::isnan(ApproxSin(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(ApproxCos(std::numeric_limits<float>::infinity())));
}

TEST(Math, PerspectiveIsTheOpenGLMatrixColumnAfterColumn)
{
    KMFLOAT4X4 stored;
    KMStoreFloat4x4(&stored, PerspectiveFov(Pi / 2, 1, 1, 3));
    // Read column by column. A field of view of Pi/2 and aspect 1 give a scale of 1/tan(Pi/4) = 1.
    // Near 1 and far 3 give (far + near) / (near - far) = -2 and 2 * far * near / (near - far) =
    // -3, and the -1 moves -z into w.
    const float expected[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -2, -1}, {0, 0, -3, 0}};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(stored.m[c][r], expected[c][r], 1e-6f) << c << "," << r;
}

TEST(Math, LerpClampedNeverPassesTheTarget)
{
    const struct
    {
        float t, from, to, result;
    } cases[] = {
        {0.5f, 0, 10, 5},
        {2, 0, 10, 10},
        {0.5f, 10, 0, 5},
        {5e-10f, 3, 7, 3},
        {-0.5f, 3, 7, 7},
        {0, 3, 7, 3},
        {std::numeric_limits<float>::quiet_NaN(), 3, 7, 3},
        {1, -4, -8, -8},
    };
    // These cases fix the treatment of t: t above 1 and negative t both give the target. A t of 0,
    // a tiny positive t and NaN give the start.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(LerpClamped(c.t, c.from, c.to), c.result) << c.t << " " << c.from << " " << c.to;

    EXPECT_EQ(LerpClamped(0.25f, KMFLOAT3(0, 4, 8), KMFLOAT3(4, 0, 8)), KMFLOAT3(1, 3, 8));
}

TEST(Math, FourLaneValuesLoadAndStoreTheRecords)
{
    const KMFLOAT3 position(1.5f, -2, 3);
    KMFLOAT3 back;
    KMStoreFloat3(&back, KMLoadFloat3(&position));
    EXPECT_EQ(back, position);

    const KMFLOAT2 flat(3, 4);
    KMFLOAT4 lanes;
    KMStoreFloat4(&lanes, KMLoadFloat2(&flat));
    EXPECT_EQ(lanes, KMFLOAT4(3, 4, 0, 0));

    // The squared length of (3, 4) is 9 + 16 = 25, replicated into every lane.
    KMStoreFloat4(&lanes, KMVector2LengthSq(KMLoadFloat2(&flat)));
    EXPECT_EQ(lanes, KMFLOAT4(25, 25, 25, 25));

    KMVECTOR v = KMVectorSubtract(KMVectorSet(8, 6, 4, 2), KMVectorReplicate(2));
    // (8, 6, 4, 2) minus 2 in each lane gives (6, 4, 2, 0), and halving gives (3, 2, 1, 0).
    KMStoreFloat4(&lanes, KMVectorDivideInPlace(v, 2));
    EXPECT_EQ(lanes, KMFLOAT4(3, 2, 1, 0));

    KMStoreFloat4(&lanes, KMVectorDivide(KMVectorSet(8, 6, 4, 2), KMVectorSet(2, 3, 4, 1)));
    EXPECT_EQ(lanes, KMFLOAT4(4, 2, 1, 2));

    // The Y mask keeps the bits of the second lane and zeroes the other three.
    KMStoreFloat4(&lanes, _mm_and_ps(KMVectorSet(8, 6, 4, 2), KMVectorMaskY()));
    EXPECT_EQ(lanes, KMFLOAT4(0, 6, 0, 0));

    EXPECT_EQ(KMFLOAT4(5, 5, 5, 5) - KMFLOAT4(1, 2, 3, 4), KMFLOAT4(4, 3, 2, 1));
}

} // namespace
