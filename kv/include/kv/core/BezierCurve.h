// A curve of any degree given by its two end points and its interior control
// points, evaluated in Bernstein form; the card aiming arrow is laid along one.
#pragma once

#include "kv/core/Math.h"

#include <cstdint>
#include <vector>

namespace KV {

// n!, in unsigned 64-bit arithmetic (exact up to 20!, wrapping beyond).
std::uint64_t Factorial(std::uint64_t n);
// n over k; 0 when k exceeds n. Exact wherever the result fits in 64 bits.
std::uint64_t Binomial(std::uint64_t n, std::uint64_t k);

class BezierCurve
{
public:
    // Both end points at the origin and no control points.
    BezierCurve() = default;

    void SetEndpoints(const KMFLOAT3& start_, const KMFLOAT3& end_);
    void SetControlPoints(std::vector<KMFLOAT3> points);

    // The point at t (0 at the start, 1 at the end). One control point gives the
    // quadratic form; none gives the straight segment.
    KMFLOAT3 Evaluate(float t) const;

    KMFLOAT3 start{0.0f, 0.0f, 0.0f};
    KMFLOAT3 end{0.0f, 0.0f, 0.0f};
    // Interior points, in order from the start.
    std::vector<KMFLOAT3> controlPoints;
};

} // namespace KV
