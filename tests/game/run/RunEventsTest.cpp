// The run's events and its timers: handlers run in the order the parts subscribed (the order the
// old direct calls had, which runs depend on), and a destruction stops every part's timers.
#include <string>
#include <vector>

#include "RunFixture.h"
#include "app/views/game/RunEvents.h"

namespace {

struct Ping {
  int n;
};
struct Pong {};

TEST(RunEventHub, HandlersRunInSubscriptionOrderAndMayEmitAgain) {
  EventHub<Ping, Pong> hub;
  std::vector<std::string> heard;
  hub.on<Ping>([&](const Ping& p) {
    heard.push_back("first " + std::to_string(p.n));
    hub.emit(Pong{});
  });
  hub.on<Pong>([&](const Pong&) { heard.push_back("pong"); });
  hub.on<Ping>([&](const Ping& p) { heard.push_back("second " + std::to_string(p.n)); });
  hub.emit(Ping{7});
  EXPECT_EQ(heard, (std::vector<std::string>{"first 7", "pong", "second 7"}));
  heard.clear();
  EventHub<Ping, Pong>().emit(Pong{});  // no handlers: nothing happens
  EXPECT_TRUE(heard.empty());
}

class RunTimersTest : public RunFixture {};

TEST_F(RunTimersTest, ADestructionStopsEveryPartsTimerButTheWayToTheResult) {
  harness.advance(5.1);  // past the countdown
  auto l = layer();
  l->speedup(3);
  l->beginAdsorbFunction();
  l->beginNoEnemyStatus();
  RunTestView(*l).steering().stopRotateByShakeHands();
  RunTestView(*l).steering().armSteeringStep();
  const char* const running[] = {GameLayer::scheduleMove,      GameLayer::scheduleUpdateScore,
                                 GameLayer::virtualMachine,    GameSpeed::scheduleSpeedup,
                                 GameMagnet::scheduleAdsorb,   GameShield::scheduleNoEnemy,
                                 GameSteering::scheduleAddData};
  for (const char* key : running) ASSERT_TRUE(l->isScheduled(key)) << key;

  RunTestView(*l).death().destroy();
  for (const char* key : running) EXPECT_FALSE(l->isScheduled(key)) << key;
  for (const char* key : {GameSpeed::scheduleGameBegin, GameSpeed::scheduleSpeedDown, GameSteering::scheduleAgain})
    EXPECT_FALSE(l->isScheduled(key)) << key;
  EXPECT_TRUE(l->isScheduled(GameDeath::schedulePopGameResult));
}
}  // namespace
