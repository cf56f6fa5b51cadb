// The engine's plain float records, its own sine and cosine (a fixed polynomial,
// so results are the same on every machine), the perspective projection built
// from them, a clamped interpolation, and a few four-lane SSE helpers. Other
// vector and matrix arithmetic is GLM's.
#pragma once

#include <emmintrin.h>
#include <xmmintrin.h>

#include <cmath>

namespace KV {

struct KMFLOAT2
{
    float x = 0.0f;
    float y = 0.0f;

    KMFLOAT2() = default;
    constexpr KMFLOAT2(float x, float y)
        : x(x)
        , y(y)
    {
    }
    friend bool operator==(const KMFLOAT2&, const KMFLOAT2&) = default;
};

struct KMFLOAT3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    KMFLOAT3() = default;
    constexpr KMFLOAT3(float x, float y, float z)
        : x(x)
        , y(y)
        , z(z)
    {
    }
    friend bool operator==(const KMFLOAT3&, const KMFLOAT3&) = default;
};

struct KMFLOAT4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    KMFLOAT4() = default;
    constexpr KMFLOAT4(float x, float y, float z, float w)
        : x(x)
        , y(y)
        , z(z)
        , w(w)
    {
    }
    friend bool operator==(const KMFLOAT4&, const KMFLOAT4&) = default;
};

// Sixteen floats, m[column][row], column after column as OpenGL (and GLM) keep them.
struct KMFLOAT4X4
{
    float m[4][4] = {};

    friend bool operator==(const KMFLOAT4X4&, const KMFLOAT4X4&) = default;
};

// Component-wise a - b.
inline KMFLOAT4 operator-(const KMFLOAT4& a, const KMFLOAT4& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

inline constexpr float KM_PI = 3.141592654f;
inline constexpr float KM_2PI = 6.283185307f;
inline constexpr float KM_PIDIV2 = 1.570796327f;

namespace detail {

// The range reduction shared by the sine and cosine: y = x - 2*pi*q with q the
// nearest whole number of turns (halves away from zero), then folded into
// [-pi/2, pi/2]. Returns -1 when a fold applied, +1 otherwise.
inline float ReduceAngle(float x, float& y)
{
    float turns = x / KM_2PI;
    turns = std::trunc(x >= 0.0f ? turns + 0.5f : turns - 0.5f);
    y = x - KM_2PI * turns;
    if (y > KM_PIDIV2) {
        y = KM_PI - y;
        return -1.0f;
    }
    if (y < -KM_PIDIV2) {
        y = -KM_PI - y;
        return -1.0f;
    }
    return 1.0f;
}

} // namespace detail

// Sine of x radians, an odd polynomial of degree 11 after range reduction.
inline float ApproxSin(float x)
{
    float y;
    detail::ReduceAngle(x, y);
    const float s = y * y;
    return y *
        (1.0f +
            s * (-0.16666667f + s * (0.008333331f + s * (-0.00019840874f + s * (2.7525562e-6f - 2.3889859e-8f * s)))));
}

// Cosine of x radians, an even polynomial of degree 10 after range reduction.
inline float ApproxCos(float x)
{
    float y;
    const float sign = detail::ReduceAngle(x, y);
    const float s = y * y;
    return sign *
        (1.0f + s * (-0.5f + s * (0.041666638f + s * (-0.0013888378f + s * (2.4760495e-5f - 2.6051615e-7f * s)))));
}

// Moves from toward to by the fraction t without passing to; t of 1 or more
// gives to, t of 0 (or below 1e-9, or not a number) gives from.
inline float LerpClamped(float t, float from, float to)
{
    if (t > 0.0f) {
        if (t < 9.9999997e-10f)
            return from;
        const float d = (1.0f - t) * from + t * to;
        return to - from >= 0.0f ? std::fmin(to, d) : std::fmax(to, d);
    }
    if (t < 0.0f) {
        const float d = (1.0f - t) * from + t * to;
        return to - from <= 0.0f ? std::fmin(to, d) : std::fmax(to, d);
    }
    return from;
}

// LerpClamped on x, y and z independently.
inline KMFLOAT3 LerpClamped(float t, const KMFLOAT3& from, const KMFLOAT3& to)
{
    return {LerpClamped(t, from.x, to.x), LerpClamped(t, from.y, to.y), LerpClamped(t, from.z, to.z)};
}

// Four single-precision lanes x, y, z, w in one SSE register.
using KMVECTOR = __m128;

// A 4 by 4 matrix as four four-lane values, r[0] first in memory.
struct KMMATRIX
{
    KMVECTOR r[4];
};

inline KMVECTOR KMVectorSet(float x, float y, float z, float w)
{
    return _mm_set_ps(w, z, y, x);
}

inline KMVECTOR KMVectorReplicate(float s)
{
    return _mm_set_ps1(s);
}

inline KMVECTOR KMLoadFloat2(const KMFLOAT2* source)
{
    return _mm_set_ps(0.0f, 0.0f, source->y, source->x);
}

inline KMVECTOR KMLoadFloat3(const KMFLOAT3* source)
{
    return _mm_set_ps(0.0f, source->z, source->y, source->x);
}

// Writes lanes x, y and z; w is dropped.
inline void KMStoreFloat3(KMFLOAT3* destination, KMVECTOR v)
{
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, v);
    *destination = {lanes[0], lanes[1], lanes[2]};
}

inline void KMStoreFloat4(KMFLOAT4* destination, KMVECTOR v)
{
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, v);
    *destination = {lanes[0], lanes[1], lanes[2], lanes[3]};
}

// The four values one after another, r[0] into m[0].
inline void KMStoreFloat4x4(KMFLOAT4X4* destination, const KMMATRIX& matrix)
{
    for (int i = 0; i < 4; ++i)
        _mm_storeu_ps(destination->m[i], matrix.r[i]);
}

inline KMVECTOR KMVectorSubtract(KMVECTOR a, KMVECTOR b)
{
    return _mm_sub_ps(a, b);
}

inline KMVECTOR KMVectorDivide(KMVECTOR a, KMVECTOR b)
{
    return _mm_div_ps(a, b);
}

// Divides every lane of v by s and returns v.
inline KMVECTOR& KMVectorDivideInPlace(KMVECTOR& v, float s)
{
    v = _mm_div_ps(v, _mm_set_ps1(s));
    return v;
}

// x*x + y*y in all four lanes.
inline KMVECTOR KMVector2LengthSq(KMVECTOR v)
{
    const KMVECTOR squares = _mm_mul_ps(v, v);
    const KMVECTOR x = _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(0, 0, 0, 0));
    const KMVECTOR y = _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(1, 1, 1, 1));
    return _mm_add_ps(x, y);
}

// (0, all bits set, 0, 0): and-ed with a value, keeps lane y alone.
inline KMVECTOR KMVectorMaskY()
{
    return _mm_castsi128_ps(_mm_set_epi32(0, 0, -1, 0));
}

// The OpenGL perspective projection (clip depth -1 to 1), column after column,
// built from the engine's own sine and cosine.
inline KMMATRIX PerspectiveFov(float fovY, float aspect, float nearZ, float farZ)
{
    const float c = ApproxCos(fovY * 0.5f);
    const float s = ApproxSin(fovY * 0.5f);
    const float h = c / s;
    const float range = farZ - nearZ;
    KMMATRIX m;
    m.r[0] = KMVectorSet(h / aspect, 0.0f, 0.0f, 0.0f);
    m.r[1] = KMVectorSet(0.0f, h, 0.0f, 0.0f);
    m.r[2] = KMVectorSet(0.0f, 0.0f, -(farZ + nearZ) / range, -1.0f);
    m.r[3] = KMVectorSet(0.0f, 0.0f, -(2.0f * nearZ * farZ) / range, 0.0f);
    return m;
}

} // namespace KV
