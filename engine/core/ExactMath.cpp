#include "engine/core/ExactMath.h"

#include <cmath>

namespace engine::exact {
namespace {

// pi/2 in three parts: the first two have few enough bits that k times them is exact for every
// k this reduction meets, so x - k*pi/2 keeps its precision (Cody and Waite).
constexpr double kPio2Hi = 1.57079632673412561417e+00;   // 33 bits
constexpr double kPio2Mid = 6.07710050630396597660e-11;  // the next 33 bits
constexpr double kPio2Lo = 2.02226624879595063154e-21;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;

// Taylor series on |r| <= pi/4: the terms past the last are below 1e-19 of the result.
double sinKernel(double r) {
  const double z = r * r;
  double p = 1.0 / 355687428096000.0;  // 1/17!
  p = p * z - 1.0 / 1307674368000.0;   // 1/15!
  p = p * z + 1.0 / 6227020800.0;      // 1/13!
  p = p * z - 1.0 / 39916800.0;        // 1/11!
  p = p * z + 1.0 / 362880.0;          // 1/9!
  p = p * z - 1.0 / 5040.0;            // 1/7!
  p = p * z + 1.0 / 120.0;             // 1/5!
  p = p * z - 1.0 / 6.0;               // 1/3!
  return r + r * z * p;
}

double cosKernel(double r) {
  const double z = r * r;
  double p = -1.0 / 6402373705728000.0;  // 1/18!
  p = p * z + 1.0 / 20922789888000.0;    // 1/16!
  p = p * z - 1.0 / 87178291200.0;       // 1/14!
  p = p * z + 1.0 / 479001600.0;         // 1/12!
  p = p * z - 1.0 / 3628800.0;           // 1/10!
  p = p * z + 1.0 / 40320.0;             // 1/8!
  p = p * z - 1.0 / 720.0;               // 1/6!
  p = p * z + 1.0 / 24.0;                // 1/4!
  const double half = 0.5 * z;
  return (1.0 - half) + z * z * p;
}

// x = k * pi/2 + r, |r| <= pi/4 (a little more for huge x, where the result is still the same
// on every machine, only less accurate).
double reduce(double x, long long& quadrant) {
  const double k = std::floor(x * kTwoOverPi + 0.5);
  quadrant = static_cast<long long>(k);
  double r = x - k * kPio2Hi;
  r = r - k * kPio2Mid;
  return r - k * kPio2Lo;
}

}  // namespace

double sin(double x) {
  if (!std::isfinite(x)) return x - x;
  long long q = 0;
  const double r = reduce(x, q);
  switch (q & 3) {
    case 0: return sinKernel(r);
    case 1: return cosKernel(r);
    case 2: return -sinKernel(r);
    default: return -cosKernel(r);
  }
}

double cos(double x) {
  if (!std::isfinite(x)) return x - x;
  long long q = 0;
  const double r = reduce(x, q);
  switch (q & 3) {
    case 0: return cosKernel(r);
    case 1: return -sinKernel(r);
    case 2: return -cosKernel(r);
    default: return sinKernel(r);
  }
}

double tan(double x) {
  if (!std::isfinite(x)) return x - x;
  long long q = 0;
  const double r = reduce(x, q);
  const double s = sinKernel(r), c = cosKernel(r);
  return (q & 1) ? -c / s : s / c;
}

}  // namespace engine::exact
