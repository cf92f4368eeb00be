/*
 * Checks the scrolling background, two rows of three tiles that must cover the screen however far
 * the flight goes. move() shifts the tiles and the counters that tell how far the band reaches
 * past the left, right and top screen edges. check() then replaces a row or column once the band
 * no longer reaches an edge, so it belongs after each move. The tests measure the real tiles and
 * compare them with the counters, because a counter that drifts would open a gap.
 */
#include "app/views/game/GameBackgroundBand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/ui/Sprite.h"
#include "support/GameHarness.h"

namespace {
using Band = GameBackgroundBand;
constexpr engine::Size kScreen{750, 1334};
const char* const kImage = "Air/battle/map_bg_1/main_bg1.png";

// The band's real reach, measured from its tiles.
struct Reach {
  // All four are screen coordinates of the band's outer edges, with 0 at the left and bottom of
  // the screen.
  float left, right, top, bottom;
};

class BackgroundBandTest : public ::testing::Test {
 protected:
  GameHarness harness{"band", false};
  std::shared_ptr<engine::Node> parent = engine::Node::create();

  Reach reach(const Band& band) const {
    auto t = band.getTileSize();
    // Each edge starts far on the wrong side, so the first tile replaces it.
    Reach r{1e9f, -1e9f, -1e9f, 1e9f};
    for (auto c : {Band::kLeft, Band::kMid, Band::kRight})
      for (auto row : {Band::kDown, Band::kUp}) {
        auto tile = band.getTile(c, row);
        EXPECT_TRUE(tile) << "every slot holds a live tile";
        if (!tile) continue;
        // A tile's x is its centre but its y is its bottom edge, hence half a width to each side
        // here and a full height upwards below.
        r.left = std::min(r.left, tile->getPositionX() - t.width / 2);
        r.right = std::max(r.right, tile->getPositionX() + t.width / 2);
        r.bottom = std::min(r.bottom, tile->getPositionY());
        r.top = std::max(r.top, tile->getPositionY() + t.height);
      }
    return r;
  }

  // The counters must tell the band's true overhang, and the band must cover the screen.
  void expectConsistent(const Band& band) const {
    auto r = reach(band);
    // The counters are positive while the band reaches past the screen. A left edge at -375 is an
    // overhang of 375, so the sign is turned here.
    EXPECT_NEAR(band.getLeft(), -r.left, 0.01);
    EXPECT_NEAR(band.getRight(), r.right - kScreen.width, 0.01);
    EXPECT_NEAR(band.getHeight(), r.top - kScreen.height, 0.01);
    EXPECT_LE(r.left, 0);
    EXPECT_GE(r.right, kScreen.width);
    EXPECT_GE(r.top, kScreen.height);
    EXPECT_LE(r.bottom, 0);
    EXPECT_EQ(parent->getChildren().size(), 6u) << "tiles are replaced, never added";
  }
};

TEST_F(BackgroundBandTest, StartsCenteredWithTwoRowsOfThree) {
  Band band(*parent, kImage, -3, 1, kScreen);
  auto t = band.getTileSize();
  ASSERT_GE(t.width, kScreen.width) << "the tiling needs tiles at least as wide as the screen";
  EXPECT_FLOAT_EQ(band.getHeight(), 2 * t.height - kScreen.height);
  // The middle tile is centred at 375, so the band's left edge lies at 375 minus 1.5 tile widths
  // and the overhang is the opposite of that. Tiles 750 wide would give 1125 - 375 = 750.
  EXPECT_FLOAT_EQ(band.getLeft(), 1.5f * t.width - kScreen.width / 2);
  EXPECT_FLOAT_EQ(band.getRight(), band.getLeft());
  EXPECT_FLOAT_EQ(band.getTile(Band::kMid, Band::kDown)->getPositionX(), kScreen.width / 2);
  EXPECT_FLOAT_EQ(band.getTile(Band::kLeft, Band::kUp)->getPositionY(), t.height);
  EXPECT_EQ(band.getTile(Band::kRight, Band::kUp)->getLocalZOrder(), -3);
  expectConsistent(band);
}

TEST_F(BackgroundBandTest, FlyingStraightUpOnlyEverMovesRows) {
  Band band(*parent, kImage, -3, 1, kScreen);
  const float columnX = band.getTile(Band::kLeft, Band::kDown)->getPositionX();
  auto firstUp = band.getTile(Band::kMid, Band::kUp);
  bool rowMoved = false;
  // 600 ticks of 14.4 come to 8640 units of flight.
  for (int tick = 0; tick < 600; ++tick) {
    band.move(0, -14.4f);
    band.check();
    // The match is remembered from any tick, because this tile is itself replaced later when the
    // flight goes on.
    rowMoved = rowMoved || band.getTile(Band::kMid, Band::kDown) == firstUp;
    ASSERT_FLOAT_EQ(band.getTile(Band::kLeft, Band::kDown)->getPositionX(), columnX);
  }
  EXPECT_TRUE(rowMoved) << "the old Up row became the Down row";
  expectConsistent(band);
}

TEST_F(BackgroundBandTest, ShiftPastTheLeftOverhangAddsAColumnOnTheLeft) {
  Band band(*parent, kImage, -3, 1, kScreen);
  auto t = band.getTileSize();
  auto oldLeft = band.getTile(Band::kLeft, Band::kDown);
  auto oldMid = band.getTile(Band::kMid, Band::kDown);
  const float overshoot = 100;  // more than the whole overhang in one tick
  // A positive x moves the tiles to the right. The left counter drops to -100, which leaves a gap
  // of 100 at the left screen edge until check() fills it.
  band.move(band.getLeft() + overshoot, 0);
  band.check();
  EXPECT_EQ(band.getTile(Band::kMid, Band::kDown), oldLeft);
  EXPECT_EQ(band.getTile(Band::kRight, Band::kDown), oldMid);
  // The old left column now starts at x = 100, so the new one must end there and has its centre
  // half a width further left. Its overhang is a width less 100: 650 for a tile of 750.
  EXPECT_FLOAT_EQ(band.getTile(Band::kLeft, Band::kDown)->getPositionX(), -t.width / 2 + overshoot);
  EXPECT_FLOAT_EQ(band.getLeft(), t.width - overshoot);
  expectConsistent(band);

  // Back to the right: the Right test waits for the band's true right edge.
  const float right = band.getRight();
  auto mid = band.getTile(Band::kMid, Band::kDown);
  // This leaves an overhang of exactly 1, so check() must not touch the columns yet. The next move
  // of 2 takes it to -1, and the middle column becomes the left one.
  band.move(-(right - 1), 0);
  band.check();
  EXPECT_EQ(band.getTile(Band::kMid, Band::kDown), mid) << "one unit of overhang is left";
  band.move(-2, 0);
  band.check();
  EXPECT_EQ(band.getTile(Band::kLeft, Band::kDown), mid);
  expectConsistent(band);
}

TEST_F(BackgroundBandTest, ShiftPastTheTopAddsARowAtTheCountersPlace) {
  Band band(*parent, kImage, -3, 1, kScreen);
  auto t = band.getTileSize();
  const float overshoot = 40;
  // The height counter drops to -40, so the band's top is at 1334 - 40 = 1294. The new row must
  // start exactly there, which leaves no gap and no overlap.
  band.move(0, -(band.getHeight() + overshoot));
  band.check();
  EXPECT_FLOAT_EQ(band.getTile(Band::kRight, Band::kUp)->getPositionY(), kScreen.height - overshoot);
  EXPECT_FLOAT_EQ(band.getHeight(), t.height - overshoot);
  expectConsistent(band);
}

TEST_F(BackgroundBandTest, FarBandFollowsAThirdOfTheShiftBothWays) {
  Band band(*parent, kImage, -2, 1.0f / 3, kScreen);
  const auto before = band.getTile(Band::kMid, Band::kDown)->getPosition();
  const float left = band.getLeft(), right = band.getRight(), height = band.getHeight();
  // With a factor of one third the shift of 30 and -60 becomes 10 and -20. Moving right takes 10
  // from the left overhang and adds 10 to the right one.
  band.move(30, -60);
  auto after = band.getTile(Band::kMid, Band::kDown)->getPosition();
  EXPECT_FLOAT_EQ(after.x - before.x, 10);
  EXPECT_FLOAT_EQ(after.y - before.y, -20);
  EXPECT_FLOAT_EQ(band.getLeft(), left - 10);
  EXPECT_FLOAT_EQ(band.getRight(), right + 10);
  EXPECT_FLOAT_EQ(band.getHeight(), height - 20);
  band.move(-30, 0);
  EXPECT_FLOAT_EQ(band.getTile(Band::kMid, Band::kDown)->getPositionX(), before.x);
}

TEST_F(BackgroundBandTest, LongWanderingFlightKeepsTheScreenCovered) {
  Band band(*parent, kImage, -3, 1, kScreen);
  // The fixed seed makes each run take the same path, so a failure can be repeated.
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> heading(-50, 50);
  for (int tick = 0; tick < 5000; ++tick) {
    // Long swings to either side, always climbing, at up to 3.5 times the base speed.
    float r = heading(gen) * engine::kPi / 180;
    // The speed climbs from 14.4 to nearly 50.4 over 700 ticks and then falls back, so the tile
    // changes meet many step lengths.
    float speed = 14.4f * (1 + 2.5f * (tick % 700) / 700.0f);
    // The heading stays within 50 degrees of straight up, so its cosine is positive and y always
    // shrinks. The side factor changes sign every 400 ticks.
    band.move(-speed * std::sin(r) * ((tick / 400) % 2 ? 1 : -1), -speed * std::cos(r));
    band.check();
  }
  // One check at the end is enough to catch drift: the counters have added up 5000 small steps by
  // then and must still match the tiles within 0.01.
  expectConsistent(band);
}
}  // namespace
