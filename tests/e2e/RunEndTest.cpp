#include <cmath>

#include "app/core/AppEvent.h"
#include "app/core/GameConfig.h"
#include "app/mediator/GameMediator.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/ReadWriter.h"
#include "app/model/UserInfoModel.h"
#include "app/net/netGameCommit.h"
#include "app/net/netLogin.h"
#include "app/views/AppView.h"
#include "app/views/game/GameReliverLayer.h"
#include "app/views/game/GameResultLayer.h"
#include "app/views/game/GameResultRankCell.h"
#include "config/DeviceIds.h"
#include "e2e/ClientServerFixture.h"
#include "e2e/CourseSeed.h"
#include "engine/core/Clock.h"
#include "engine/platform/Store.h"

namespace {

// A player's run from take-off to the rank cards, on the desktop (ads answer at once) against
// the game's own server, with two rivals already on the score board.
class RunEndE2ETest : public ClientServerTest {
 protected:
  void logInAs(int n) {
    readWriter->store().setDoubleForKey("playerDevice", static_cast<double>(kFirstWideDevice + n));
    netLogin::login();
    finish(2);
  }
  void seedRival(int device, double score) {
    logInAs(device);
    // The server credits only what the time since the login could fly: the rival flies half a
    // day, of which its budget keeps the longest run.
    engine::Clock::advance(12 * 3600);
    netGameCommit::gameCommit(score, 0);
    EXPECT_EQ(finish(1)[0]["code"], "0") << "the rival's run is credited";
  }
  std::shared_ptr<GameMediator> mediator() const {
    return std::dynamic_pointer_cast<GameMediator>(appView->getMediator("GameMediator"));
  }
  // Flies (untouched) until the condition holds; false after `seconds` of game time.
  template <class Condition>
  bool flyUntil(Condition done, double seconds = 180) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
      if (done()) return true;
      game->step();
    }
    return done();
  }
  GameInfoModel& info() const { return *appModel->getGameInfoModel(); }
  void startRun(double courseSecond) {
    flyFromCourseSeed(courseSecond);
    info().setCurrSceneType(GameConfig::sceneConfig::kSceneGame);
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CHANGE_SCENE);
    game->step(4);
  }
};

TEST_F(RunEndE2ETest, CrashReliveCrashResultRanksAgainAndHome) {
  seedRival(111111, 400'000);  // far ahead
  seedRival(222222, 1);        // far behind
  logInAs(333333);
  const long long me = appModel->getUserInfoModel()->getUserInfo().userId;
  const int goldBefore = appModel->getUserInfoModel()->getUserInfo().coinNum;

  startRun(kCrashTwiceCourse);
  auto run = mediator();
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(flyUntil([&] { return run->getGameReliverLayer() != nullptr; })) << "the plane never crashed";
  EXPECT_EQ(info().getCurrVideoReliverCount(), 1);

  // Take the offer: the video plays to the end and the plane flies on.
  const auto size = game->director().getVisibleSize();
  game->tap(size.width / 2, size.height / 2);
  game->step(2);
  EXPECT_EQ(run->getGameReliverLayer(), nullptr);
  EXPECT_EQ(info().getCurrVideoReliverCount(), 0);
  EXPECT_EQ(events(AppEvent::NTF_WATCH_VIDEO_END), 1);

  // The second crash goes to the interstitial and then to the result.
  ASSERT_TRUE(flyUntil([&] { return run->getGameResultLayer() != nullptr; })) << "no second crash";
  EXPECT_EQ(events(AppEvent::NTF_OPEN_GAME_RELIVER_LAYER), 1);
  EXPECT_EQ(events(AppEvent::NTF_WATCH_INTERSTITLAL_VIDEO_END), 1);
  auto result = run->getGameResultLayer();
  EXPECT_EQ(result->getRankRow()->getChildren().size(), 0u) << "no cards before the answer";

  auto commit = finish(1);
  ASSERT_EQ(commit.size(), 1u);
  EXPECT_EQ(commit[0]["route"], "/kwo/game_over");
  EXPECT_EQ(commit[0]["code"], "0") << commit[0].dump();
  game->advance(2.5);
  const int shown = result->getViewScore();
  EXPECT_GT(shown, 0);
  EXPECT_EQ(shown, static_cast<int>(info().getCurrGameScore()));

  // The cards are the server's: the rival ahead, the player, the rival behind.
  const auto& ranks = info().getGameEndUsersRankInfo();
  ASSERT_EQ(ranks.size(), 3u);
  const auto& cards = result->getRankRow()->getChildren();
  ASSERT_EQ(cards.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    auto card = std::dynamic_pointer_cast<GameResultRankCell>(cards[i]);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->isOwnCard(), i == 1);
    EXPECT_EQ(ranks[i].userId == me, i == 1);
  }
  EXPECT_EQ(ranks[0].rank + 1, ranks[1].rank);
  EXPECT_EQ(static_cast<int>(ranks[1].score), shown);

  // What the server keeps is what the screen showed.
  const auto& user = *appModel->getUserInfoModel();
  EXPECT_EQ(static_cast<int>(user.getUserBestScore()), shown);
  EXPECT_EQ(user.getUserInfo().coinNum, goldBefore + info().getCurrGameGetCoinNum());

  // Again: a fresh controller and run, the counter carried over.
  flyFromCourseSeed(kQuickCrashCourse);
  game->tap(375, 470);
  game->step(4);
  auto again = mediator();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, run);
  EXPECT_EQ(again->getGameResultLayer(), nullptr);
  ASSERT_TRUE(flyUntil([&] { return again->getGameReliverLayer() != nullptr; }));
  EXPECT_EQ(info().getCurrVideoReliverCount(), 1);

  // Let the offer lapse: the interstitial ends the run.
  ASSERT_TRUE(flyUntil([&] { return again->getGameResultLayer() != nullptr; }, 6));
  finish(1);
  game->tap(88, 110);
  game->step(4);
  EXPECT_EQ(info().getCurrSceneType(), GameConfig::sceneConfig::kSceneLogin);
  EXPECT_EQ(mediator(), nullptr);
  EXPECT_EQ(appView->getBand(GameConfig::appViewItemProperty::kGameGround)->getChildren().size(), 0u);
}

}  // namespace

namespace {

// iPhone and iPad have no ad network: nothing ever answers an ad call there, so the bridge says
// "not loaded" itself and the run still ends on its result, committed.
TEST_F(RunEndE2ETest, OnIPhoneARunReachesItsResultWithNoAdAnswer) {
  engine::setTargetPlatform(engine::TargetPlatform::IPhone);
  game->restart({"kSceneNone"});
  game->step(4);
  logInAs(444444);
  startRun(kOtherQuickCrashCourse);
  auto run = mediator();
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(flyUntil([&] { return run->getGameReliverLayer() != nullptr; })) << "the plane never crashed";
  // The player takes the offer: the video cannot load.
  const auto size = game->director().getVisibleSize();
  game->tap(size.width / 2, size.height / 2);
  ASSERT_TRUE(flyUntil([&] { return run->getGameResultLayer() != nullptr; }, 2)) << "the run waits for an ad";
  EXPECT_EQ(events(AppEvent::NTF_VIDEO_NOT_LOAD), 1);
  for (const auto& call : game->traceOf("native"))
    EXPECT_EQ(call["call"].get<std::string>().find(".play"), std::string::npos)
        << "an ad call reached the phone: " << call.dump();
  auto commit = finish(1);
  ASSERT_EQ(commit.size(), 1u);
  EXPECT_EQ(commit[0]["route"], "/kwo/game_over");
  EXPECT_EQ(commit[0]["code"], "0");
}

}  // namespace
