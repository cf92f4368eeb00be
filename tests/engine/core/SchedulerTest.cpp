/*
 * Checks how frame time becomes timer ticks, and how the director's clock, pauses and stalls
 * affect them. Frames go through the fixture to the director, which drives the scheduler, the
 * actions and the game's clock together; one test updates the scheduler directly to get round the
 * director's own limit on long frames.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Action.h"
#include "engine/core/Clock.h"
#include "engine/core/Node.h"

using engine::Scheduler;

TEST(Scheduler, FiresOncePerElapsedIntervalWhateverTheFrameLength) {
  // 1/60 s ticks must keep their count at 30, 60 and 120 frames per second.
  for (float fps : {30.0f, 60.0f, 120.0f, 47.0f}) {
    EngineFixture f;
    int fired = 0;
    f.director.getScheduler().schedule(
        [&](float dt) {
          ++fired;
          EXPECT_FLOAT_EQ(dt, 1.0f / 60);
        },
        1.0f / 60);
    // Each rate runs for 2 s, so 120 ticks are due: two a frame at 30 fps, one every other frame
    // at 120. Rounding may shift the last one.
    f.frames(static_cast<int>(fps * 2), 1.0f / fps);
    EXPECT_NEAR(fired, 120, 1) << "at " << fps << " fps";
  }
}

TEST(Scheduler, LongFrameIsBoundedAndCarriesTheRest) {
  EngineFixture f;
  int fired = 0;
  auto& scheduler = f.director.getScheduler();
  scheduler.schedule([&](float) { ++fired; }, 0.1f);
  // 50 fires are due but the cap holds, and the excess is dropped: the next 0.05 + 0.04 s fire
  // nothing, and 0.02 more makes 0.11 and one fire.
  scheduler.update(5.0f);  // a 5 s update (the director never hands one on: see below)
  EXPECT_EQ(fired, Scheduler::kMaxFiresPerFrame);
  fired = 0;
  f.frames(1, 0.05f);
  f.frames(1, 0.04f);
  EXPECT_EQ(fired, 0);
  f.frames(1, 0.02f);
  EXPECT_EQ(fired, 1);
}

// After a stall the world goes on by one ordinary frame: no burst of ticks, no jump of the
// game's clock; a frame within the limit still counts in full.
TEST(Director, StallIsOneOrdinaryFrameAndTheClockForgetsIt) {
  EngineFixture f;
  int ticks = 0;
  f.director.getScheduler().schedule([&](float) { ++ticks; }, 1.0f / 60);
  const double before = engine::Clock::now();
  f.frames(1, 5.0f);
  EXPECT_EQ(ticks, 1);
  EXPECT_NEAR(engine::Clock::now() - before, engine::Director::kOrdinaryFrame, 1e-6);
  EXPECT_NEAR(f.director.getTotalTime(), 5.0, 1e-6) << "the frames' own time still counts it";
  f.frames(1, 0.1f);
  // 0.1 s holds six ticks of 1/60 s, on top of the one from the stall.
  EXPECT_NEAR(ticks, 1 + 6, 1) << "a slow frame still catches up its ticks";
}

TEST(Director, PausedWorldStandsStillAndGoesOnWhereItWas) {
  EngineFixture f;
  int ticks = 0;
  f.director.getScheduler().schedule([&](float) { ++ticks; }, 1.0f / 60);
  auto n = engine::Node::create();
  f.scene->addChild(n);
  n->runAction(engine::MoveBy::create(1.0f, {60, 0}));
  f.frames(30);
  const float x = n->getPositionX();
  f.director.setPaused(true);
  f.frames(1);  // the frame that began before the pause still counts on the clock
  // Read only after the first paused frame, which still moves the clock; the 119 after it must
  // not.
  const double clock = engine::Clock::now();
  f.frames(119);
  EXPECT_EQ(ticks, 30);
  EXPECT_FLOAT_EQ(n->getPositionX(), x);
  EXPECT_DOUBLE_EQ(engine::Clock::now(), clock) << "the game's clock stops too";
  f.director.setPaused(false);
  f.frames(30);
  EXPECT_EQ(ticks, 60);
  EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
  EXPECT_NEAR(engine::Clock::now() - clock, 30.0 / 60, 1e-6) << "resumed between frames: all of them count";
}

TEST(Scheduler, CountsDelayAndUnscheduleFromInsideTheCallback) {
  EngineFixture f;
  auto& s = f.director.getScheduler();
  int limited = 0, delayed = 0, selfStopping = 0;
  s.schedule([&](float) { ++limited; }, 0.1f, 3);
  s.schedule([&](float) { ++delayed; }, 0.0f, 1, 0.5f);
  // The id exists only once schedule() returns, so the callback captures the variable by reference
  // and reads it when it fires.
  Scheduler::Id id = 0;
  id = s.schedule(
      [&](float) {
        ++selfStopping;
        s.unschedule(id);
      },
      0.0f);
  f.frames(60);
  EXPECT_EQ(limited, 3);
  EXPECT_EQ(delayed, 1);
  EXPECT_EQ(selfStopping, 1);
  // Timers that ran out or stopped themselves must leave the scheduler, not just fall silent.
  EXPECT_EQ(s.size(), 0u);
}

TEST(Scheduler, NodeTimersPauseOffStageAndDieWithTheNode) {
  EngineFixture f;
  int ticks = 0;
  auto node = engine::Node::create();
  node->schedule([&](float) { ++ticks; }, "tick", 0);
  f.frames(3);
  EXPECT_EQ(ticks, 0) << "not in the running scene yet";
  f.scene->addChild(node);
  f.frames(3);
  // One tick per frame on stage: the three frames spent outside the scene are not made up.
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(node->isScheduled("tick"));
  node->removeFromParent();
  node.reset();
  f.frames(3);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(f.director.getScheduler().size(), 0u);
}
