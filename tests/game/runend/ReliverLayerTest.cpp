/*
 * Runs the relive screen through its countdown, an early close and taps on its button, and checks
 * the events it sends when nothing answers them. The fixture removes the mediator, puts the screen
 * into the run's band and then clears the trace, so the counts cover the screen alone.
 */
#include "app/core/AppEvent.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"
#include "game/runend/RunEndFixture.h"

namespace {

// The relive screen on its own in the run's band, with no controller answering it.
class ReliverLayerTest : public RunEndTest {
 protected:
  // The mediator has to go first, because it would answer the lapse or the click and so change
  // what the screen does next.
  ReliverLayerTest() {
    appView->removeMediator("GameMediator");
    screen = GameReliverLayer::create();
    appView->addTo(GameConfig::appViewItemProperty::kGameGround, screen);
    harness.trace.clear();
  }
  std::string digit() const { return screen->getCountdownDigit()->getPath(); }
  std::shared_ptr<GameReliverLayer> screen;
};

TEST_F(ReliverLayerTest, CountsDownFiveToOneThenLapsesExactlyOnce) {
  EXPECT_EQ(digit(), "Reliver/5.png");
  harness.advance(0.1);
  EXPECT_NEAR(screen->getCountdownDigit()->getScaleX(), 2, 0.05) << "each digit pops";
  harness.advance(0.35);
  EXPECT_NEAR(screen->getCountdownDigit()->getScaleX(), 1, 0.01);
  const char* expected[] = {"Reliver/4.png", "Reliver/3.png", "Reliver/2.png", "Reliver/1.png"};
  // The looks fall at 1.45, 2.45, 3.45 and 4.45 s, well away from the changes of digit.
  for (const char* path : expected) {
    harness.advance(1);
    EXPECT_EQ(digit(), path);
    EXPECT_EQ(events(AppEvent::NTF_WATCH_INTERSTITIALAD), 0);
  }
  harness.advance(0.6);  // 5.05 s after opening
  EXPECT_EQ(events(AppEvent::NTF_WATCH_INTERSTITIALAD), 1);
  EXPECT_FALSE(screen->isCountingDown());
  // Ten more seconds show that the lapse is not sent again.
  harness.advance(10);
  EXPECT_EQ(events(AppEvent::NTF_WATCH_INTERSTITIALAD), 1);
  EXPECT_EQ(digit(), "Reliver/1.png") << "the last digit stays";
}

TEST_F(ReliverLayerTest, ClosedEarlyItSendsNothing) {
  harness.advance(3);
  // The fixture still owns the screen, so leaving the tree must be enough to stop the countdown,
  // without the object being destroyed.
  screen->removeFromParent();
  harness.advance(5);
  EXPECT_EQ(events(AppEvent::NTF_WATCH_INTERSTITIALAD), 0);
}

TEST_F(ReliverLayerTest, EveryTapOfTheButtonSendsAClickWithoutASound) {
  const auto size = harness.director().getVisibleSize();
  harness.tap(size.width / 2, size.height / 2);
  // The second tap shows that the first did not disable the button.
  harness.tap(size.width / 2, size.height / 2);
  EXPECT_EQ(events(AppEvent::VIEW_BUTTON_CLICK), 2);
  for (const auto& e : harness.traceOf("event"))
    if (e["name"] == AppEvent::VIEW_BUTTON_CLICK) {
      EXPECT_EQ(e["payload"]["className"], "GameReliverLayer");
      EXPECT_EQ(e["payload"]["action"], "reliverClick");
    }
  EXPECT_TRUE(screen->getReliveButton()->isEnabled());
  EXPECT_EQ(count("sound", "op", "play"), 0);
  // Alone, the screen keeps counting after a press: stopping it is the controller's call.
  EXPECT_TRUE(screen->isCountingDown());
}

}  // namespace
