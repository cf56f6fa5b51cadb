#include "kv/core/BezierCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace KV {

std::uint64_t Factorial(std::uint64_t n)
{
    // A loop rather than recursion: a large argument must not exhaust the stack.
    std::uint64_t product = 1;
    for (std::uint64_t i = 2; i <= n; ++i)
        product *= i;
    return product;
}

std::uint64_t Binomial(std::uint64_t n, std::uint64_t k)
{
    if (k > n)
        return 0;
    // Three factorials are exact only up to 20!, and past 65! their product
    // wraps to zero (a division by zero). The running product below gives the
    // same value wherever the factorials are exact, and stays exact as long
    // as the result itself fits.
    k = std::min(k, n - k);
    std::uint64_t result = 1;
    for (std::uint64_t i = 1; i <= k; ++i)
        result = result / i * (n - k + i) + result % i * (n - k + i) / i;
    return result;
}

void BezierCurve::SetEndpoints(const KMFLOAT3& start_, const KMFLOAT3& end_)
{
    start = start_;
    end = end_;
}

void BezierCurve::SetControlPoints(std::vector<KMFLOAT3> points)
{
    controlPoints = std::move(points);
}

KMFLOAT3 BezierCurve::Evaluate(float t) const
{
    const std::size_t n = controlPoints.size();
    if (n == 1) {
        const KMFLOAT3& c = controlPoints.front();
        const float a = (1.0f - t) * (1.0f - t);
        const float b = t * t;
        return {c.x + a * (start.x - c.x) + b * (end.x - c.x), c.y + a * (start.y - c.y) + b * (end.y - c.y),
                c.z + a * (start.z - c.z) + b * (end.z - c.z)};
    }

    const std::uint64_t m = n + 1;
    const double s = 1.0 - static_cast<double>(t);
    const double u = static_cast<double>(t);
    const auto weight = [&](std::uint64_t i) {
        return static_cast<float>(static_cast<double>(Binomial(m, i)) * std::pow(s, static_cast<double>(m - i)) *
                                  std::pow(u, static_cast<double>(i)));
    };

    const float w0 = weight(0);
    KMFLOAT3 point{w0 * start.x, w0 * start.y, w0 * start.z};
    for (std::uint64_t i = 1; i <= n; ++i) {
        const float w = weight(i);
        const KMFLOAT3& c = controlPoints[i - 1];
        point.x += w * c.x;
        point.y += w * c.y;
        point.z += w * c.z;
    }
    const float wm = weight(m);
    point.x += wm * end.x;
    point.y += wm * end.y;
    point.z += wm * end.z;
    return point;
}

} // namespace KV
