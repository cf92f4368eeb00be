/*
 * Runs actions on a node in a live scene and checks where the node ends up, which callbacks fire
 * and how many actions are left. Time moves only in the fixture's fixed steps, so the expected
 * values follow from the number of frames and their length.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "engine/core/Action.h"
#include "engine/core/Node.h"

using namespace engine;

TEST(Actions, SequenceHandsLeftoverTimeOnAndCallsBackInOrder) {
  EngineFixture f;
  auto n = Node::create();
  f.scene->addChild(n);
  std::string log;
  n->runAction(Sequence::create({MoveBy::create(0.1f, {100, 0}), CallFunc::create([&] { log += "a"; }),
                                 MoveBy::create(0.1f, {0, 50}), CallFunc::create([&] { log += "b"; })}));
  // Of the 0.15 s the first move takes 0.1; the 0.05 left over is half the second move, so y is 25
  // of 50.
  f.frames(1, 0.15f);
  EXPECT_EQ(log, "a");
  EXPECT_FLOAT_EQ(n->getPositionX(), 100);
  EXPECT_NEAR(n->getPositionY(), 25, 1e-3);
  f.frames(1, 0.05f);
  EXPECT_EQ(log, "ab");
  EXPECT_FLOAT_EQ(n->getPositionY(), 50);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST(Actions, SpawnRepeatAndRepeatForever) {
  EngineFixture f;
  auto n = Node::create();
  f.scene->addChild(n);
  n->runAction(Spawn::create({RotateTo::create(0.2f, 90), ScaleTo::create(0.1f, 2), FadeTo::create(0.2f, 0)}));
  int pulses = 0;
  n->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++pulses; })}), 3));
  int forever = 0;
  n->runAction(
      RepeatForever::create(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++forever; })})));
  // 60 frames make 1 s: the repeat ends after 0.3 s, while the endless one fires at 0.25, 0.5,
  // 0.75 and 1 s and alone keeps running.
  f.frames(60);
  EXPECT_FLOAT_EQ(n->getRotation(), 90);
  EXPECT_FLOAT_EQ(n->getScale(), 2);
  EXPECT_FLOAT_EQ(n->getOpacity(), 0);
  EXPECT_EQ(pulses, 3);
  EXPECT_EQ(forever, 4);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST(Actions, StopAllActionsFromInsideACallbackIsSafe) {
  EngineFixture f;
  auto n = Node::create();
  f.scene->addChild(n);
  int after = 0;
  // The stop comes from inside the running sequence: its next step must not run, and the separate
  // move must go too.
  n->runAction(Sequence::create({CallFunc::create([&] { n->stopAllActions(); }), CallFunc::create([&] { ++after; })}));
  n->runAction(MoveBy::create(1, {10, 0}));
  f.frames(5);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST(Actions, RemoveSelfEndsTheNodeAndNothingDangles) {
  EngineFixture f;
  std::weak_ptr<Node> weak;
  {
    auto n = Node::create();
    weak = n;
    f.scene->addChild(n);
    n->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([] {})}));
  }
  // 3 frames are 0.05 s, short of the 0.1 s delay; the next 10 pass it. The test itself holds only
  // a weak pointer by now.
  f.frames(3);
  EXPECT_FALSE(weak.expired());
  f.frames(10);
  EXPECT_TRUE(weak.expired()) << "a removed view dies at once";
}

TEST(Actions, EasedCurveEndsOnItsEndPoint) {
  EngineFixture f;
  auto n = Node::create();
  f.scene->addChild(n);
  n->runAction(EaseSineIn::create(BezierTo::create(0.8f, {0, 100}, {100, 100}, {200, 0})));
  f.frames(24);
  // Sine-in starts slowly: less than half way after half the time.
  EXPECT_LT(n->getPositionX(), 100);
  // 54 frames are 0.9 s, past the 0.8 s curve: the node must rest on the end point.
  f.frames(30);
  EXPECT_NEAR(n->getPositionX(), 200, 1e-3);
  EXPECT_NEAR(n->getPositionY(), 0, 1e-3);
}
