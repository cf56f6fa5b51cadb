/*
 * Elementary functions built from power series and exact scaling rather than the C library's
 * transcendental calls. Each one reduces its argument to a small range, sums a fixed number of
 * series terms there, and undoes the reduction by quadrant, power of two or angle halving. Cos,
 * Pow and Atan2 are composed from Sin, Exp, Log and Atan.
 */
#include "Math.h"

#include <cmath>

namespace assetgen::math {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;

// Taylor series on |x| <= pi/4, where a dozen terms are far below float precision.
double SinSeries(double x) {
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n < 12; ++n) {
        term *= -x2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double CosSeries(double x) {
    const double x2 = x * x;
    double term = 1.0, sum = 1.0;
    for (int n = 1; n < 12; ++n) {
        term *= -x2 / double((2 * n - 1) * (2 * n));
        sum += term;
    }
    return sum;
}

// log(x) for x > 0: x = m * 2^e with m in [sqrt(1/2), sqrt(2)), then atanh series.
double Log(double x) {
    int e = 0;
    double m = std::frexp(x, &e);  // exact
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    const double s = (m - 1.0) / (m + 1.0), s2 = s * s;
    double term = s, sum = s;
    for (int n = 1; n < 30; ++n) {
        term *= s2;
        sum += term / double(2 * n + 1);
    }
    return 2.0 * sum + e * kLn2;
}

double AtanSeries(double z) {  // |z| <= 0.25 after halving
    const double z2 = z * z;
    double term = z, sum = z;
    for (int n = 1; n < 30; ++n) {
        term *= -z2;
        sum += term / double(2 * n + 1);
    }
    return sum;
}

double Atan(double z) {
    // atan(z) = 2 atan(z / (1 + sqrt(1 + z^2))); sqrt is exact in IEEE arithmetic.
    double scale = 1.0;
    for (int i = 0; i < 3; ++i) {
        z = z / (1.0 + std::sqrt(1.0 + z * z));
        scale *= 2.0;
    }
    return scale * AtanSeries(z);
}

}  // namespace

double Sin(double x) {
    const double k = std::nearbyint(x / (kPi / 2));
    const double r = x - k * (kPi / 2);
    // Quadrant of k, kept in 0..3 even for negative k. For k = -1, -1 % 4 is -1, then 3, so x =
    // -pi/2 yields -CosSeries(0) = -1.
    switch (((long long)k % 4 + 4) % 4) {
        case 0: return SinSeries(r);
        case 1: return CosSeries(r);
        case 2: return -SinSeries(r);
        default: return -CosSeries(r);
    }
}

double Cos(double x) { return Sin(x + kPi / 2); }

double Exp(double x) {
    if (x < -700) return 0.0;
    // Splits x into k ln2 + r with |r| <= ln2/2, so the series only sees a small r and ldexp
    // restores the factor 2^k.
    const double k = std::nearbyint(x / kLn2);
    const double r = x - k * kLn2;
    double term = 1.0, sum = 1.0;
    for (int n = 1; n < 18; ++n) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, int(k));  // exact
}

// Valid only for base > 0, since Log needs a positive argument.
double Pow(double base, double exponent) { return Exp(exponent * Log(base)); }

double Atan2(double y, double x) {
    // The origin returns 0 instead of dividing 0 by 0.
    if (x == 0.0 && y == 0.0) return 0.0;
    if (std::abs(x) >= std::abs(y)) {
        const double a = Atan(y / x);
        if (x > 0) return a;
        return y >= 0 ? a + kPi : a - kPi;
    }
    const double a = Atan(x / y);
    return y > 0 ? kPi / 2 - a : -kPi / 2 - a;
}

}  // namespace assetgen::math
