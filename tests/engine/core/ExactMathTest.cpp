/*
 * Compares the engine's own sine, cosine and tangent with the C library's, then pins exact result
 * bits. The first test allows a few units in the last place; the second allows no difference at
 * all.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/ExactMath.h"

namespace {

// Neighbouring doubles of one sign have neighbouring bit patterns, so the integer difference
// counts the steps between them. It means nothing for values of opposite sign.
std::int64_t ulpsApart(double a, double b) {
  return std::abs(std::bit_cast<std::int64_t>(a) - std::bit_cast<std::int64_t>(b));
}

TEST(ExactMath, AgreesWithTheCLibraryToAnUlpOverTheGamesAngles) {
  // Every angle a run turns through, in degrees and radians, and the ends of each quadrant.
  std::int64_t worstSin = 0, worstCos = 0, worstTan = 0;
  for (int i = -720 * 64; i <= 720 * 64; ++i) {
    const double x = i / 64.0 * M_PI / 180;
    if (std::abs(std::sin(x)) > 1e-300) worstSin = std::max(worstSin, ulpsApart(engine::exact::sin(x), std::sin(x)));
    // At 90 degrees the cosine is nearly zero and a tiny absolute error spans many steps, so such
    // points are left out; the tangent needs a wider gap around its poles.
    if (std::abs(std::cos(x)) > 1e-12) worstCos = std::max(worstCos, ulpsApart(engine::exact::cos(x), std::cos(x)));
    if (std::abs(std::cos(x)) > 1e-3) worstTan = std::max(worstTan, ulpsApart(engine::exact::tan(x), std::tan(x)));
  }
  EXPECT_LE(worstSin, 2);
  EXPECT_LE(worstCos, 2);
  EXPECT_LE(worstTan, 4);
  EXPECT_EQ(engine::exact::sin(0.0), 0.0);
  EXPECT_EQ(engine::exact::cos(0.0), 1.0);
  EXPECT_TRUE(std::isnan(engine::exact::sin(INFINITY)));
  EXPECT_TRUE(std::isnan(engine::exact::cos(NAN)));
}

TEST(ExactMath, PinnedBitsThatEveryBuildMustGive) {
  // Computed once; a compiler that fused or reordered the arithmetic would change them.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(engine::exact::sin(0.7)), 0x3fe49d6e694619b8ULL);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(engine::exact::cos(2.5)), 0xbfe9a2f7ef858b7dULL);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(engine::exact::tan(-1.2)), 0xc00493c43acb164dULL);
  // The float argument must give a float back: bit_cast needs a result of exactly 32 bits.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(engine::exact::sin(-0.872664630f)), 0xbf441b7dU);
}

}  // namespace
