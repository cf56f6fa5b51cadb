#pragma once
// sin, cos, exp, pow and atan2 made of plain IEEE arithmetic. The C library picks
// different code (FMA or not) on different processors, which may round the last
// bit differently; these give the same bits everywhere, so the art does too.
namespace assetgen::math {

double Sin(double x);
double Cos(double x);
double Exp(double x);
double Pow(double base, double exponent);  // base > 0
double Atan2(double y, double x);

inline float Sin(float x) { return float(Sin(double(x))); }
inline float Cos(float x) { return float(Cos(double(x))); }
inline float Exp(float x) { return float(Exp(double(x))); }
inline float Pow(float b, float e) { return float(Pow(double(b), double(e))); }
inline float Atan2(float y, float x) { return float(Atan2(double(y), double(x))); }

}  // namespace assetgen::math
