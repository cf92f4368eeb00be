#pragma once
// Sine, cosine and tangent made of additions, multiplications and divisions in a fixed order,
// so that every build on every processor gives the same bits (C libraries differ in the last
// bit, and the run's replay must not). Accurate to about an ulp for the angles a game meets
// (|x| below a million radians); square roots and rounding need nothing here, since IEEE
// arithmetic already gives them exactly.
namespace engine::exact {

double sin(double x);
double cos(double x);
double tan(double x);
// Single-precision callers get the double result rounded once.
inline float sin(float x) { return static_cast<float>(sin(static_cast<double>(x))); }
inline float cos(float x) { return static_cast<float>(cos(static_cast<double>(x))); }

}  // namespace engine::exact
