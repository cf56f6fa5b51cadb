// The curve of the aiming arrow and its coefficients.
#include "kv/core/BezierCurve.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace KV;

namespace {

struct Case {
    const char* name;
    KMFLOAT3 start;
    std::vector<KMFLOAT3> controls;
    KMFLOAT3 end;
    float t;
    KMFLOAT3 expected;
};

TEST(BezierCurve, EvaluatesEveryDegree)
{
    const Case cases[] = {
        {"quadratic", {0, 0, 0}, {{1, 2, 0}}, {2, 0, 0}, 0.5f, {1, 1, 0}},
        {"cubic", {0, 0, 0}, {{0, 1, 0}, {1, 1, 0}}, {1, 0, 0}, 0.5f, {0.5f, 0.75f, 0}},
        {"straight", {0, 0, 0}, {}, {4, 2, 0}, 0.25f, {1, 0.5f, 0}},
        {"quartic start", {3, -1, 2}, {{1, 1, 1}, {5, 5, 5}, {7, 0, 1}}, {9, 9, 9}, 0.0f, {3, -1, 2}},
        {"quartic end", {3, -1, 2}, {{1, 1, 1}, {5, 5, 5}, {7, 0, 1}}, {9, 9, 9}, 1.0f, {9, 9, 9}},
        {"quadratic end", {0, 0, 0}, {{1, 2, 0}}, {2, 0, 3}, 1.0f, {2, 0, 3}},
    };
    for (const Case& c : cases) {
        BezierCurve curve;
        curve.SetEndpoints(c.start, c.end);
        curve.SetControlPoints(c.controls);
        const KMFLOAT3 p = curve.Evaluate(c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.name;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.name;
    }
}

TEST(BezierCurve, DefaultIsThePointAtTheOrigin)
{
    const KMFLOAT3 p = BezierCurve().Evaluate(0.7f);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
}

TEST(BezierCurve, FactorialsAndBinomials)
{
    EXPECT_EQ(Factorial(0), 1u);
    EXPECT_EQ(Factorial(1), 1u);
    EXPECT_EQ(Factorial(5), 120u);
    EXPECT_EQ(Factorial(20), 2432902008176640000u);
    EXPECT_EQ(Binomial(3, 0), 1u);
    EXPECT_EQ(Binomial(3, 1), 3u);
    EXPECT_EQ(Binomial(3, 2), 3u);
    EXPECT_EQ(Binomial(20, 10), 184756u);
    // Nothing chooses more than it has.
    EXPECT_EQ(Binomial(3, 4), 0u);
    // Past 20! the factorial form is wrong, and past 65! its denominator
    // wraps to zero; the coefficient itself still fits.
    EXPECT_EQ(Binomial(66, 33), 7219428434016265740u);
    EXPECT_EQ(Binomial(100, 1), 100u);
}

TEST(BezierCurve, ManyControlPointsStayOnTheHullOfAFlatLine)
{
    // Twenty-five control points on y = 1: every point of the curve lies on
    // that line too, whatever the degree.
    std::vector<KMFLOAT3> controls(25, KMFLOAT3{0.0f, 1.0f, 0.0f});
    for (std::size_t i = 0; i < controls.size(); ++i)
        controls[i].x = static_cast<float>(i + 1);
    BezierCurve curve;
    curve.SetEndpoints({0, 1, 0}, {26, 1, 0});
    curve.SetControlPoints(controls);
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
        const KMFLOAT3 p = curve.Evaluate(t);
        EXPECT_NEAR(p.y, 1.0f, 1e-3f) << t;
        EXPECT_NEAR(p.x, 26.0f * t, 1e-2f) << t;
    }
}

} // namespace
