/*
 * Pins the random generator to known draws, then checks how the run clock's second turns into a
 * seed and a background. The first tests own their generators, while the clock tests change the
 * process-wide RunClock and, through setRandomSeed, the shared generator. There RunClock::begin
 * has to come before the call under test, because the result is derived from the second it sets.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "app/core/AppUtil.h"
#include "app/core/RunClock.h"
#include "engine/core/Random.h"

namespace {

std::vector<int> draws(engine::Random& random, int count, int a, int b) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(random.integer(a, b));
  return out;
}

TEST(Random, FixedSeedGivesTheReferenceSequence) {
  // Values of xoshiro256** seeded through splitmix64, computed apart from this code; a change
  // of algorithm or of the range mapping would change every course a seed lays.
  engine::Random random(308244);
  EXPECT_EQ(random.next(), 0xfab69c0c0f429012ULL);
  EXPECT_EQ(random.next(), 0xee8e12388c440264ULL);
  EXPECT_EQ(random.next(), 0x789e88fe68c7b95eULL);
  // Reseeding drops the three draws above, so the integers below start again at the seed's first
  // draw.
  random.seed(308244);
  EXPECT_EQ(draws(random, 8, 0, 100), (std::vector<int>{74, 70, 94, 82, 38, 44, 68, 99}));
}

TEST(Random, ReseedingRepeatsTheDraws) {
  engine::Random a(7), b(99);
  auto first = draws(a, 50, 1, 100);
  b.seed(7);
  EXPECT_EQ(draws(b, 50, 1, 100), first);
}

TEST(Random, IntegersCoverTheClosedRangeOnly) {
  engine::Random random(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = random.integer(30, 35);
    ASSERT_GE(v, 30);
    ASSERT_LE(v, 35);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 6u);  // both ends are reachable
  EXPECT_EQ(random.integer(5, 5), 5);
  int swapped = random.integer(10, 1);
  EXPECT_GE(swapped, 1);
  EXPECT_LE(swapped, 10);
  // The widest range must not overflow.
  random.integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

TEST(Random, RealsStayBelowOne) {
  engine::Random random(3);
  for (int i = 0; i < 2000; ++i) {
    double v = random.real();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
  }
}

TEST(ClockSeed, SeedIsTheReversedTimeCutToSixDigits) {
  struct Case {
    std::uint64_t second;
    std::uint64_t seed;
  };
  // 1766442803 reversed is 3082446671, whose first six digits are 308244. 1766442800 gives 008244,
  // and the leading zeros vanish in the number 8244. A second of fewer than six digits is reversed
  // whole.
  for (const Case& c : {Case{1766442803, 308244}, Case{1766442800, 8244}, Case{42, 24}}) {
    RunClock::begin(c.second);
    EXPECT_EQ(AppUtil::setRandomSeed(), c.seed) << "second " << c.second;
  }
}

TEST(ClockSeed, ReseedsWithinOneSecondRepeatAndTheNextSecondDiffers) {
  auto& shared = engine::Random::shared();
  RunClock::begin(1766442803);
  AppUtil::setRandomSeed();
  auto first = draws(shared, 10, 0, 100);
  AppUtil::setRandomSeed();
  EXPECT_EQ(draws(shared, 10, 0, 100), first);
  // This second ends in 4, so the seed becomes 408244 instead of 308244.
  RunClock::begin(1766442804);
  AppUtil::setRandomSeed();
  EXPECT_NE(draws(shared, 10, 0, 100), first);
}

TEST(ClockSeed, RunBackgroundIsAlwaysOneOfTheFourMaps) {
  std::set<std::string> maps;
  for (int second = 0; second < 200; ++second) {
    RunClock::begin(1766440000 + second);
    GameBgResource bg = AppUtil::getCurrGameBgResource();
    // Takes one character after the prefix; a map numbered 10 would read as 1 here and then fail
    // the full path comparisons.
    const std::string n = bg.mainBg.substr(std::string("Air/battle/map_bg_").size(), 1);
    ASSERT_GE(n, "1");
    ASSERT_LE(n, "4");
    EXPECT_EQ(bg.mainBg, "Air/battle/map_bg_" + n + "/main_bg" + n + ".png");
    EXPECT_EQ(bg.behindBg, "Air/battle/map_bg_" + n + "/main_bg_jin" + n + ".png");
    EXPECT_EQ(bg.distanceBg, "Air/battle/map_bg_" + n + "/main_bg_yuan" + n + ".png");
    maps.insert(n);
  }
  EXPECT_EQ(maps.size(), 4u);
}

}  // namespace
