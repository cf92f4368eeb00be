/*
 * Checks how a run ends: the relive offer, the ads and their answers, the result screen and the
 * commit of the score. A crash either opens the offer, forces a rewarded video or goes on to an
 * interstitial, and the ad's answer then decides between flying on and the result. The tests play
 * the ad side themselves by calling its callbacks, then step a frame before they look at the
 * screens. The last tests cover prop and microphone events, which reach the run by the same
 * dispatcher, and the totals stored at a death.
 */
#include <nlohmann/json.hpp>

#include "app/core/AppEvent.h"
#include "app/core/DUVideo.h"
#include "app/core/GameConfig.h"
#include "app/views/game/GameSpeed.h"
#include "game/runend/RunEndFixture.h"

namespace {

// What the player does with the first death's offer, and what the ad side answers.
enum class Offer { LetLapse, Take };
// One first death: the counter stored before it, what the player and the ad do, and what must
// follow. The offer field is not read when no offer is shown.
struct ReliveCase {
  const char* name;
  int storedCounter;
  Offer offer;
  int videoAnswer;  // Complete of the rewarded video, or -1 for no video answer
  bool reliverShown;
  // Checked both before and after the ad's answer, so the answer itself must not change the
  // counter.
  int counterAfter;
  bool relived;
};

class ReliveOfferTest : public RunEndTest, public ::testing::WithParamInterface<ReliveCase> {};

TEST_P(ReliveOfferTest, FirstDeathOffersAReliveAsTheCounterSays) {
  const auto& c = GetParam();
  setReliveCounter(c.storedCounter);
  crash();
  // The event goes out even when the counter forces a video and no offer screen appears.
  EXPECT_EQ(events(AppEvent::NTF_OPEN_GAME_RELIVER_LAYER), 1);
  EXPECT_EQ(reliver() != nullptr, c.reliverShown);
  if (c.reliverShown) {
    // Showing the offer already counts as one. Taking it sets the counter back to 0, while letting
    // it lapse keeps the new value.
    EXPECT_EQ(info().getCurrVideoReliverCount(), c.storedCounter + 1);
    EXPECT_EQ(videoRequests(), 0);
    if (c.offer == Offer::Take) {
      reliver()->getReliveButton()->activate();
      EXPECT_EQ(videoRequests(), 1);
      // Taken, the offer no longer lapses.
      harness.advance(6);
      EXPECT_EQ(events(AppEvent::NTF_WATCH_INTERSTITIALAD), 0);
      EXPECT_EQ(interstitialRequests(), 0);
    } else {
      // The offer lapses after about 5 s. That only asks for an interstitial; the run ends when
      // its answer arrives.
      harness.advance(5.1);
      EXPECT_EQ(events(AppEvent::NTF_WATCH_INTERSTITIALAD), 1);
      EXPECT_EQ(interstitialRequests(), 1);
      EXPECT_NE(reliver(), nullptr) << "the screen stays until an answer comes";
    }
  } else {
    EXPECT_EQ(videoRequests(), 1) << "a forced video plays at once";
  }
  EXPECT_EQ(info().getCurrVideoReliverCount(), c.counterAfter);

  if (c.videoAnswer >= 0)
    onVideoPlayComplete(c.videoAnswer);
  else
    onInterstitialVideoPlayComplete();
  harness.step();
  EXPECT_EQ(planeFlying(), c.relived);
  EXPECT_EQ(reliver(), nullptr);
  EXPECT_EQ(result() != nullptr, !c.relived);
  // A relived run is not over, so nothing is committed until a death that ends it.
  EXPECT_EQ(commits(), c.relived ? 0 : 1);
  EXPECT_EQ(info().getCurrVideoReliverCount(), c.counterAfter);
}

// Two lapses take the counter from 0 to 2, and a death at 2 skips the offer, plays the video and
// resets the counter to 0. Whether that video was watched decides only if the plane flies on. The
// names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Counter, ReliveOfferTest,
    ::testing::Values(ReliveCase{"LapsedOfferCountsOne", 0, Offer::LetLapse, -1, true, 1, false},
                      ReliveCase{"TakenOfferKeepsZero", 0, Offer::Take, 1, true, 0, true},
                      ReliveCase{"TakenOfferUnwatchedEndsTheRun", 0, Offer::Take, 0, true, 0, false},
                      ReliveCase{"SecondLapseCountsTwo", 1, Offer::LetLapse, -1, true, 2, false},
                      ReliveCase{"ThirdOfferForcesTheVideo", 2, Offer::LetLapse, 1, false, 0, true},
                      ReliveCase{"ForcedVideoUnwatchedEndsTheRun", 2, Offer::LetLapse, 0, false, 0, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(RunEndTest, AfterAReliveTheNextDeathGoesStraightToTheInterstitial) {
  crash();
  reliver()->getReliveButton()->activate();
  onVideoPlayComplete(1);
  harness.step();
  ASSERT_TRUE(planeFlying());
  const int counter = info().getCurrVideoReliverCount();

  harness.advance(4);  // past the relive's shield
  crash();
  // These are totals for the whole run: the one offer is from the first death, so the second death
  // has opened none and has left the counter alone.
  EXPECT_EQ(events(AppEvent::NTF_OPEN_GAME_RELIVER_LAYER), 1);
  EXPECT_EQ(events(AppEvent::NTF_WATCH_INTERSTITIALAD), 1);
  EXPECT_EQ(reliver(), nullptr);
  EXPECT_EQ(interstitialRequests(), 1);
  EXPECT_EQ(info().getCurrVideoReliverCount(), counter);
  // The result waits for the interstitial's answer, which comes below.
  EXPECT_EQ(result(), nullptr);

  onInterstitialVideoPlayComplete();
  harness.step();
  ASSERT_NE(result(), nullptr);
  EXPECT_EQ(nativeCalls("DUBanner.hideBannerAd"), 1);
  EXPECT_EQ(commits(), 1);
}

// When no ad can be loaded the run ends at once, without an interstitial. From then on the run is
// closed, and late answers, even a fully watched video, must not reopen it.
TEST_F(RunEndTest, AnAdThatFailsToLoadEndsTheRunAndLaterAnswersChangeNothing) {
  crash();
  ASSERT_NE(reliver(), nullptr);
  onVideoNotLoadCallback();
  harness.step();
  EXPECT_EQ(reliver(), nullptr);
  auto shown = result();
  ASSERT_NE(shown, nullptr);

  // Stragglers of the same run: none opens a second result, commits again or relives.
  onVideoNotLoadCallback();
  onInterstitialVideoPlayComplete();
  onVideoPlayComplete(1);
  onVideoPlayComplete(0);
  dispatch(AppEvent::NTF_OPEN_GAME_RESULT);
  dispatch(AppEvent::NTF_WATCH_INTERSTITIALAD);
  harness.step(3);
  // Comparing pointers shows that the first screen is still there and was not replaced by a new
  // one.
  EXPECT_EQ(result(), shown);
  EXPECT_EQ(appView->getBand(GameConfig::appViewItemProperty::kGameGround)->getChildren().size(), 2u)
      << "the run layer and one result screen";
  EXPECT_FALSE(planeFlying());
  EXPECT_EQ(interstitialRequests(), 0);
  EXPECT_EQ(nativeCalls("DUBanner.hideBannerAd"), 1);
  EXPECT_EQ(commits(), 1);
}

TEST_F(RunEndTest, ThePlayersScoreAndStarsAreCommitted) {
  RunTestView(*layer()).state().flyScore = 321.7;
  for (int i = 0; i < 12; ++i) RunTestView(*layer()).stars().countStar();
  crash();
  onVideoNotLoadCallback();
  harness.step();
  ASSERT_EQ(commits(), 1);
  for (const auto& line : harness.traceOf("http"))
    if (line["route"] == "/kwo/game_over") {
      // The score is sent with its fraction, unlike the analytics score, which is a whole number.
      EXPECT_DOUBLE_EQ(line["payload"]["score"].get<double>(), 321.7);
      EXPECT_EQ(line["payload"]["gold"], 12);
    }
}

TEST_F(RunEndTest, TheCommitIsAnAnalyticsProgressionOnIPhoneAndIPadOnly) {
  using T = engine::TargetPlatform;
  const std::pair<T, bool> cases[] = {{T::Android, false}, {T::Desktop, false}, {T::IPhone, true}, {T::IPad, true}};
  for (const auto& [platform, recorded] : cases) {
    // The platform is set before the restart so that the new run starts on it. The trace is
    // cleared after the start, so the lines read below come from this case's crash.
    engine::setTargetPlatform(platform);
    harness.restart({"kSceneGame"});
    harness.step(4);
    harness.trace.clear();
    RunTestView(*layer()).state().flyScore = 87.5;
    crash();
    onVideoNotLoadCallback();
    harness.step();
    auto lines = harness.traceOf("native");
    auto it = std::find_if(lines.begin(), lines.end(),
                           [](const auto& r) { return r.value("call", "") == "analytics.addProgressionEvent"; });
    // Since the two sides must agree, a case that gets past the continue has found its line and
    // the iterator can be read.
    ASSERT_EQ(it != lines.end(), recorded) << static_cast<int>(platform);
    if (!recorded) continue;
    EXPECT_EQ((*it)["status"], "complete");
    EXPECT_EQ((*it)["name"], "game");
    // 87.5 is cut to 87, not rounded to 88.
    EXPECT_EQ((*it)["score"], 87);
  }
}

TEST_F(RunEndTest, PropTypesOutsideTheThreeUsesChangeNothing) {
  using P = GameConfig::propType;
  const int level = layer()->state().speedLevel;
  for (const nlohmann::json& payload :
       {nlohmann::json{{"propType", P::kPropSpeedDown}}, nlohmann::json{{"propType", P::kPropUnKnown}},
        nlohmann::json{}, nlohmann::json{{"propType", "0"}}}) {
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_PROP_USE_SUCCUSS, payload);
    harness.step();
    EXPECT_EQ(layer()->state().speedLevel, level) << payload.dump();
    EXPECT_FALSE(layer()->state().noEnemy) << payload.dump();
  }
  // A valid prop still works afterwards, which shows that the listener is alive and was not put
  // out of action by the bad payloads.
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_PROP_USE_SUCCUSS, {{"propType", P::kPropNoEnemy}});
  EXPECT_TRUE(layer()->state().noEnemy);
}

// Two microphone events this far apart, and how many of the two must raise the level.
struct MicrophoneCase {
  double secondsApart;
  int boosts;
};

TEST_F(RunEndTest, MicrophoneBoostsAreAtLeastASecondApart) {
  const MicrophoneCase cases[] = {{0.5, 1}, {1.5, 2}};
  for (const auto& c : cases) {
    harness.restart({"kSceneGame"});
    harness.step(4);
    // Boosts wait for the start-of-run countdown.
    for (int i = 0; i < 600 && layer()->state().countdownRunning; ++i) harness.step();
    ASSERT_FALSE(layer()->state().countdownRunning);
    auto level = [&] { return layer()->state().speedLevel; };
    const int start = level();
    dispatch(AppEvent::NTF_SEND_MICROPHONE_VOLUNE);
    EXPECT_EQ(level(), start + 1) << "the first of a run is always taken";
    harness.advance(c.secondsApart);
    dispatch(AppEvent::NTF_SEND_MICROPHONE_VOLUNE);
    // At 0.5 s the second event is dropped and the level stays at start + 1. At 1.5 s it is taken,
    // and the first boost is still running, so the level is start + 2.
    EXPECT_EQ(level(), start + c.boosts) << c.secondsApart << " s apart";
  }
}

TEST_F(RunEndTest, TheTotalsTheAchievementsReadAreStoredAtEveryDeathAReliveIncluded) {
  // The start's countdown flies 4 s above level 1; the plane is back at level 1 after it.
  harness.advance(6);
  ASSERT_EQ(layer()->state().speedLevel, 1);
  // Read before the crash because the stored best is compared with the score at that moment, cut
  // to a whole number.
  const double score = layer()->state().flyScore;
  crash();
  EXPECT_EQ(info().getTotalGameDeath(), 1);
  EXPECT_EQ(info().getBestSpeedUpTime(), 4) << "240 frames of 1/60 s are 4 whole seconds";
  EXPECT_EQ(info().getBestGameScore(), static_cast<int>(score));

  reliver()->getReliveButton()->activate();
  onVideoPlayComplete(1);
  harness.step();
  ASSERT_TRUE(planeFlying());
  harness.advance(4);
  crash();
  EXPECT_EQ(info().getTotalGameDeath(), 2) << "the relived death counts too";
  // The second flight may raise the best score but must not lower it.
  EXPECT_GE(info().getBestGameScore(), static_cast<int>(score));
}
}  // namespace
