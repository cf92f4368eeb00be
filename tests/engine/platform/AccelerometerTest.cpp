/*
 * Tests the channel that carries accelerometer readings to the game. Pushed readings wait in a
 * queue until dispatchPending hands them to the listeners, and each listener lives only as long as
 * its owner node. The channel must be switched on before a push counts. Its state is static and
 * shared, so each test starts and ends with a reset. The fourth number of a reading serves here as
 * a marker to tell readings apart.
 */
#include "engine/platform/Accelerometer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Node.h"

namespace {
using engine::Accelerometer;

struct Received {
  std::vector<std::vector<double>> calls;
  Accelerometer::Listener listener() {
    // Captures this, so the Received object must stay alive and in place for as long as the
    // channel may call the listener.
    return [this](const engine::AccelerometerEvent&, double a, double b, double c, double d) {
      calls.push_back({a, b, c, d});
    };
  }
};

class AccelerometerTest : public ::testing::Test {
 protected:
  void SetUp() override { Accelerometer::reset(); }
  void TearDown() override { Accelerometer::reset(); }
};

TEST_F(AccelerometerTest, ReadingsWaitForTheInputPhaseAndKeepTheirOrder) {
  auto owner = engine::Node::create();
  Received got;
  Accelerometer::addListener(owner, got.listener());
  Accelerometer::setEnabled(true);
  Accelerometer::push(1, 0, 0, 10);
  Accelerometer::push(1, 0, 0, 20);
  // Pushing alone calls no listener; delivery waits for dispatchPending.
  EXPECT_TRUE(got.calls.empty());
  Accelerometer::dispatchPending();
  ASSERT_EQ(got.calls.size(), 2u);
  EXPECT_EQ(got.calls[0], (std::vector<double>{1, 0, 0, 10}));
  EXPECT_EQ(got.calls[1][3], 20);
  Accelerometer::dispatchPending();
  EXPECT_EQ(got.calls.size(), 2u) << "a reading is handed over once";
}

TEST_F(AccelerometerTest, SwitchedOffChannelDropsReadings) {
  auto owner = engine::Node::create();
  Received got;
  Accelerometer::addListener(owner, got.listener());
  // Pushed while the channel is still off, so it is lost and does not appear once the channel is
  // on.
  Accelerometer::push(1, 0, 0, 5);
  Accelerometer::setEnabled(true);
  Accelerometer::push(1, 0, 0, 6);
  // Switching off also empties the queue: the reading marked 6 was accepted, but switching on
  // again does not bring it back.
  Accelerometer::setEnabled(false);
  Accelerometer::setEnabled(true);
  Accelerometer::dispatchPending();
  EXPECT_TRUE(got.calls.empty());
}

TEST_F(AccelerometerTest, ListenerEndsWithItsOwnerNode) {
  auto owner = engine::Node::create();
  Received got;
  Accelerometer::addListener(owner, got.listener());
  Accelerometer::setEnabled(true);
  // The channel does not keep the owner alive, so this ends the node, and its listener gets
  // nothing from the push that follows.
  owner.reset();
  Accelerometer::push(1, 0, 0, 5);
  Accelerometer::dispatchPending();
  EXPECT_TRUE(got.calls.empty());
  EXPECT_EQ(Accelerometer::listenerCount(), 0u);
}

TEST_F(AccelerometerTest, ListenerRemovedWhileDispatchingGetsNoMoreReadings) {
  auto owner = engine::Node::create();
  Received second;
  // The first listener reads this by reference; it is filled in once the second is registered,
  // before anything is dispatched.
  int secondId = 0;
  int firstCalls = 0;
  Accelerometer::addListener(owner, [&](const engine::AccelerometerEvent&, double, double, double, double) {
    ++firstCalls;
    Accelerometer::removeListener(secondId);
  });
  secondId = Accelerometer::addListener(owner, second.listener());
  Accelerometer::setEnabled(true);
  Accelerometer::push(1, 0, 0, 1);
  Accelerometer::push(1, 0, 0, 2);
  // The first listener removes the second during the first reading, before its turn, so the second
  // hears neither. On the second reading the removal is repeated with an id that is already gone.
  Accelerometer::dispatchPending();
  EXPECT_EQ(firstCalls, 2);
  EXPECT_TRUE(second.calls.empty());
}

TEST_F(AccelerometerTest, BacklogIsBoundedKeepingTheNewest) {
  auto owner = engine::Node::create();
  Received got;
  Accelerometer::addListener(owner, got.listener());
  Accelerometer::setEnabled(true);
  // Markers run from 0 to kMaxQueued + 49; the 50 oldest are dropped, so the first one delivered
  // is 50.
  const int pushed = static_cast<int>(Accelerometer::kMaxQueued) + 50;
  for (int i = 0; i < pushed; ++i) Accelerometer::push(1, 0, 0, i);
  Accelerometer::dispatchPending();
  ASSERT_EQ(got.calls.size(), Accelerometer::kMaxQueued);
  EXPECT_EQ(got.calls.back()[3], pushed - 1);
  EXPECT_EQ(got.calls.front()[3], 50);
}

TEST_F(AccelerometerTest, ReadingsPushedFromOtherThreadsAllArrive) {
  auto owner = engine::Node::create();
  Received got;
  Accelerometer::addListener(owner, got.listener());
  Accelerometer::setEnabled(true);
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t)
    senders.emplace_back([] {
      for (int i = 0; i < 50; ++i) Accelerometer::push(1, 0, 0, i);
    });
  // All senders must be done before the dispatch, or late readings would stay in the queue. The
  // total of 4 x 50 = 200 also has to fit within kMaxQueued.
  for (auto& s : senders) s.join();
  Accelerometer::dispatchPending();
  EXPECT_EQ(got.calls.size(), 200u);
}
}  // namespace
