/*
 * Checks that a recorded run survives encoding and decoding bit for bit, that damaged or
 * out-of-range logs are refused with a fitting reason, and that the state digest reacts to value
 * and order. minuteOfFlight builds the sample log that the first two tests encode, alter and
 * decode again. Decoding yields an empty result on failure and puts the reason in the error
 * string.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "runlog/RunLog.h"

namespace {

// A minute of flight as a desktop player makes it: long steady stretches, eased ramps between
// them, a relive and a prop, values whose low bits matter.
runlog::RunLog minuteOfFlight() {
  // The seed, sizes and results are arbitrary but fixed, so the encoded bytes are the same at each
  // run of the test.
  runlog::RunLog log;
  log.seed = 0x1234'5678'9abcULL;
  log.platform = 1;
  log.frameWidth = 540;
  log.frameHeight = 1168.5f;
  log.plane = {3, 3, 130, 0.6, {1.1, 1.25, 1.4, 1.6000000000000001}};
  log.ticks = 3600;
  double tilt = 180;
  for (std::uint32_t t = 1; t <= log.ticks; ++t) {
    // The tilt moves for 18 ticks in every 240 and then holds its last value for 222. That gives
    // both the long repeats and the changing low bits an encoder has to cope with.
    if (t % 240 < 18) tilt = -(180 - std::sin(t * 0.1) * 40);  // a key eased in
    log.readings.push_back({t, tilt});
  }
  // Two events share tick 2000 and one has a negative value, so the order within a tick and the
  // sign must survive too.
  log.events = {{0, runlog::EventKind::kPause, 0},
                {900, runlog::EventKind::kReliveOffered, 1},
                {1100, runlog::EventKind::kReliveTaken, 0},
                {2000, runlog::EventKind::kPropUse, 2},
                {2000, runlog::EventKind::kSpeedup, -5000}};
  // The product wraps at 32 bits and is cut to 16 after the shift, which scatters the values: 0
  // gives 0 and 1 gives 28403.
  for (std::uint32_t c = 0; c < log.ticks / runlog::kCheckpointTicks; ++c)
    log.checkpoints.push_back(static_cast<std::uint16_t>(c * 2654435761u >> 7));
  log.result = {1234.5678901234567, 987.65432109876543, 42, 2, 0xfeed'beef'cafe'f00dULL};
  return log;
}

TEST(RunLog, RoundTripsBitForBitAndStaysSmall) {
  const runlog::RunLog log = minuteOfFlight();
  const std::string bytes = runlog::encode(log);
  std::string error;
  auto back = runlog::decode(bytes, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, log);
  // A few kB per minute of flight.
  EXPECT_LT(bytes.size(), 4000u) << bytes.size();

  // Noise in the readings' low bits still round-trips exactly.
  runlog::RunLog noisy = log;
  std::mt19937_64 gen(7);
  // Flips random bits among the lowest 12 of the mantissa. The fixed generator seed makes a
  // failure repeatable.
  for (auto& r : noisy.readings) r.tilt = std::bit_cast<double>(std::bit_cast<std::uint64_t>(r.tilt) ^ (gen() & 0xfff));
  back = runlog::decode(runlog::encode(noisy), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, noisy);
  // Negative zero and NaN payloads are bits like any other.
  noisy.readings[0].tilt = -0.0;
  // A NaN is unequal to itself as a double, so the comparison below can hold only when RunLog
  // compares bits. That also tells -0.0 from 0.0.
  noisy.result.score = std::bit_cast<double>(0x7ff8'0000'dead'beefULL);
  back = runlog::decode(runlog::encode(noisy), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, noisy);
}

TEST(RunLog, DamagedLogsAreRefusedWithAReason) {
  const std::string good = runlog::encode(minuteOfFlight());
  std::string nextVersion = good;
  // Byte 4 carries the version; the rest stays intact, and the reason must speak of the version
  // and not of damage.
  nextVersion[4] = static_cast<char>(runlog::kVersion + 1);
  runlog::RunLog tooLong = minuteOfFlight();
  tooLong.ticks = runlog::kMaxTicks + 1;
  runlog::RunLog oddScreen = minuteOfFlight();
  // NaN fails every ordered comparison, so the range check has to refuse it explicitly or by
  // requiring the height to lie inside the limits.
  oddScreen.frameHeight = std::nanf("");
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a run log"},
      {"another file", "PNG\x89 and so on", "not a run log"},
      {"another version", nextVersion, "another version"},
      {"cut short", good.substr(0, good.size() - 9), "damaged"},
      {"a flipped byte",
       [&] {
         auto b = good;
         b[b.size() / 2] ^= 0x20;
         return b;
       }(),
       "damaged"},
      {"trailing bytes", good + "x", "damaged"},
      {"over an hour", runlog::encode(tooLong), "longer than any run"},
      {"a frame of no size", runlog::encode(oddScreen), "frame is out of range"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so a reason left by an earlier one cannot pass for this one.
    std::string error;
    EXPECT_FALSE(runlog::decode(c.bytes, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(RunLog, DigestSeesEveryBit) {
  const auto a = runlog::StateDigest().add(1.0).add(std::int64_t{2}).value();
  EXPECT_EQ(a, runlog::StateDigest().add(1.0).add(std::int64_t{2}).value());
  // nextafter gives the very next double above 1.0, the smallest change possible. The line below
  // swaps the two values to show that order counts.
  EXPECT_NE(a, runlog::StateDigest().add(std::nextafter(1.0, 2.0)).add(std::int64_t{2}).value());
  EXPECT_NE(a, runlog::StateDigest().add(std::int64_t{2}).add(1.0).value());
  // Pinned: a change of the digest's algorithm changes every recorded log's digest.
  EXPECT_EQ(runlog::StateDigest().add(std::uint64_t{0}).value(), 0xa8c7f832281a39c5ULL);
}

}  // namespace
