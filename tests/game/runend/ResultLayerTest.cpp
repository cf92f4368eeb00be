/*
 * Drives a run to its end and checks the result screen that follows: the score counting up, the
 * rank cards, the buttons and the panel behind the settings button. Every test but the count-up
 * one goes through endRunWith, which sets the score, crashes the plane and reports that no video
 * loaded, so the relive offer gives way to the result screen. The tests then press buttons and
 * look at the views, the stored player info and the harness's trace of sounds, events and native
 * calls. The trace accumulates, so it is cleared shortly before the action whose entries are
 * counted.
 */
#include <nlohmann/json.hpp>
#include <vector>

#include "app/core/AppEvent.h"
#include "app/core/DUVideo.h"
#include "app/mediator/NavigateMediator.h"
#include "app/model/UserInfoModel.h"
#include "app/views/game/ExtensionLayer.h"
#include "app/views/game/GameResultRankCell.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "game/runend/RunEndFixture.h"
#include "support/NodeProbe.h"

namespace {

class ResultLayerTest : public RunEndTest {
 protected:
  // The run ends with this score; the result screen comes up over it.
  void endRunWith(double score) {
    // The score has to be in the state before the crash, since the result screen takes it from the
    // finished run.
    RunTestView(*layer()).state().flyScore = score;
    crash();
    onVideoNotLoadCallback();
    harness.step();
    // A fatal assertion in a helper returns from the helper alone; the calling test carries on
    // after it.
    ASSERT_NE(result(), nullptr);
  }
  // Activates the button directly, with no touch involved. The screen is looked up through the
  // current mediator at each press, so after a restart this acts on the new run's screen.
  void press(const char* button) { result()->getButton(button)->activate(); }
  std::shared_ptr<NavigateMediator> navigate() const {
    return std::dynamic_pointer_cast<NavigateMediator>(appView->getMediator("NavigateMediator"));
  }
  static std::vector<std::shared_ptr<GameResultRankCell>> cards(const GameResultLayer& screen) {
    std::vector<std::shared_ptr<GameResultRankCell>> out;
    for (const auto& child : screen.getRankRow()->getChildren())
      out.push_back(std::dynamic_pointer_cast<GameResultRankCell>(child));
    return out;
  }
};

// The count moves by a sixtieth of the score but by at least 1: 600 goes up by 10 in 60 steps,
// while 7 goes 1, 2, 3 and so on in 7 steps. The starting 0 is not among the distinct values.
struct CountUpCase {
  int score;
  int firstShown;
  int distinctValues;
  double settledBy;  // seconds
};

TEST_F(ResultLayerTest, TheScoreCountsUpInSixtiethsOfItself) {
  const CountUpCase cases[] = {{600, 10, 60, 2.1}, {7, 1, 7, 0.3}, {0, 0, 1, 0}};
  for (const auto& c : cases) {
    auto screen = GameResultLayer::create(c.score, 900);
    appView->addTo(GameConfig::appViewItemProperty::kGameGround, screen);
    std::vector<int> shown{screen->getViewScore()};
    for (int frame = 0; frame < 240; ++frame) {
      harness.step();
      // Records changes only, so a value that stays up for several frames counts once.
      if (screen->getViewScore() != shown.back()) shown.push_back(screen->getViewScore());
      // One frame of slack after the deadline: 0.3 s gives 18, so the score 7 is checked at frame
      // index 19. The loop runs on to 240 frames to catch a count that overshoots later.
      if (frame == static_cast<int>(c.settledBy * 60) + 1) {
        EXPECT_EQ(screen->getViewScore(), c.score) << c.score;
        EXPECT_FALSE(screen->isCounting()) << c.score;
      }
    }
    shown.erase(shown.begin());  // the 0 it starts from
    if (c.score == 0) {
      // A score of 0 has nothing to count, so the display must not change during the 240 frames.
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(static_cast<int>(shown.size()), c.distinctValues) << c.score;
      EXPECT_EQ(shown.front(), c.firstShown);
      EXPECT_EQ(shown.back(), c.score);
    }
    screen->removeFromParent();
  }
}

TEST_F(ResultLayerTest, ShowsTheRunAgainstABestItJustSetAndStopsTheMusic) {
  harness.trace.clear();
  endRunWith(812.9);
  // The fraction is dropped, not rounded: 812.9 is stored and shown as 812.
  EXPECT_EQ(info().getBestGameScore(), 812);
  EXPECT_EQ(count("sound", "op", "stop"), 1);
  harness.advance(2.5);
  EXPECT_EQ(result()->getViewScore(), 812);
  EXPECT_EQ(result()->getRankRow()->getChildren().size(), 0u) << "no ranks before the answer";
}

TEST_F(ResultLayerTest, RankCardsLieLeftToRightAndMarkThePlayersOwn) {
  endRunWith(50);
  // The player's id must be known before the answer is dispatched, because the row is built then
  // and the own card is found by comparing 77 with each uid.
  nlohmann::json user = {{"id", 77}, {"nickname", "me"}};
  appModel->getUserInfoModel()->setUserInfo(user);
  // Out of order, one without a nickname.
  info().setGameEndUsersRankInfo(nlohmann::json::array({
      {{"uid", 78}, {"nickname", "after"}, {"score", 40}, {"ranking", 14}, {"icon", 3}},
      {{"uid", 76}, {"score", 90}, {"ranking", 12}, {"icon", 1}},
      {{"uid", 77}, {"nickname", "me"}, {"score", 50}, {"ranking", 13}, {"icon", 2}},
  }));
  dispatch(AppEvent::NTF_GET_GAME_END_RESULT_SUCCESS);
  auto row = cards(*result());
  ASSERT_EQ(row.size(), 3u);
  // The cards are expected by ranking, 12, 13, 14, which puts uid 77 in the middle although it
  // arrived last.
  const bool own[] = {false, true, false};
  for (std::size_t i = 0; i < row.size(); ++i) {
    ASSERT_NE(row[i], nullptr);
    const auto box = row[i]->getBoundingBox();
    // The first card starts at 64 and each next one a card width plus a gap of 32 further right.
    EXPECT_FLOAT_EQ(box.origin.x, 64 + i * (box.size.width + 32));
    EXPECT_FLOAT_EQ(box.origin.y, GameResultLayer::kRankRowBottom);
    EXPECT_EQ(row[i]->isOwnCard(), own[i]);
    EXPECT_EQ(row[i]->getPath(), own[i] ? "Fail/frame_touxiang.png" : "Fail/frame_touxiang2.png");
    auto face = row[i]->getChildByName("face");
    // The picture is scaled to fit its frame: the card's width less 40 on the player's own card,
    // less 15 on the others.
    EXPECT_FLOAT_EQ(face->getContentSize().width * face->getScaleX(), box.size.width - (own[i] ? 40 : 15));
    EXPECT_EQ(row[i]->getChildByName("ring") != nullptr, own[i]);
  }
  auto ring = row[1]->getChildByName("ring");
  const float before = ring->getRotation();
  harness.advance(1.5);
  // Adding 360 before the remainder keeps the difference positive when the angle wraps: from 350
  // to 170 is -180, which becomes 180. Half of a 3 s turn passes in 1.5 s.
  EXPECT_NEAR(std::fmod(ring->getRotation() - before + 360, 360), 180, 2) << "a turn every 3 s";
  // The ring turns beneath the name and the figures, never across them.
  for (const auto& part : row[1]->getChildren())
    if (part != ring && part->getName() != "face") {
      EXPECT_GT(part->getLocalZOrder(), ring->getLocalZOrder()) << part->dumpPicture();
    }

  // The names sit two levels down, in labels inside a card's children. A missing nickname must
  // give an empty label, not a missing one, so three entries are expected.
  std::vector<std::string> names;
  for (const auto& card : row)
    for (const auto& child : card->getChildren())
      for (const auto& inner : child->getChildren())
        if (auto l = std::dynamic_pointer_cast<engine::Label>(inner)) names.push_back(l->getString());
  EXPECT_EQ(names, (std::vector<std::string>{"", "me", "after"}));

  // A second answer (an achievement's commit) redraws the row instead of piling cards up.
  dispatch(AppEvent::NTF_GET_GAME_END_RESULT_SUCCESS);
  EXPECT_EQ(cards(*result()).size(), 3u);
}

TEST_F(ResultLayerTest, AgainStartsAFreshRunAndHomeGoesToTheMenu) {
  endRunWith(30);
  const int counter = info().getCurrVideoReliverCount();
  // Holding the old mediator keeps its address from being reused, so the later inequality really
  // shows that a new one was made.
  auto first = mediator();
  harness.trace.clear();
  press("again");
  EXPECT_EQ(count("sound", "path", "Music/btn_start.mp3"), 1);
  harness.step(4);
  auto second = mediator();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->getGameResultLayer(), nullptr);
  // A single child in the band means the old run's layer and its result screen are gone and just
  // the new layer is there.
  EXPECT_EQ(appView->getBand(GameConfig::appViewItemProperty::kGameGround)->getChildren().size(), 1u);
  EXPECT_TRUE(planeFlying());
  EXPECT_EQ(info().getCurrVideoReliverCount(), counter);
  // The fresh run offers its own first relive.
  crash();
  EXPECT_NE(reliver(), nullptr);

  // The relive offer has to be turned down first; until then the new run has no result screen with
  // a home button.
  onVideoNotLoadCallback();
  harness.step();
  harness.trace.clear();
  press("home");
  EXPECT_EQ(count("sound", "path", "Music/btn_click.mp3"), 1);
  harness.step(4);
  EXPECT_EQ(info().getCurrSceneType(), "kSceneLogin");
  EXPECT_EQ(appView->getMediator("GameMediator"), nullptr);
}

TEST_F(ResultLayerTest, AgainThenHomeWithinAMomentStartsOnlyTheRun) {
  endRunWith(30);
  // Kept in a local so that both taps go to the same screen, whatever the mediator holds by the
  // second one.
  auto screen = result();
  nodeProbe::tap(harness, *screen->getButton("again"));
  harness.step(2);  // about 33 ms, before the scene changes
  nodeProbe::tap(harness, *screen->getButton("home"));
  harness.step(6);
  // The first tap wins: home, tapped while the change to the new run is pending, must neither
  // replace it nor open the login scene afterwards.
  EXPECT_EQ(info().getCurrSceneType(), "kSceneGame");
  EXPECT_NE(appView->getMediator("GameMediator"), nullptr);
  EXPECT_EQ(appView->getMediator("LoginMediator"), nullptr);
  EXPECT_TRUE(planeFlying());
}

TEST_F(ResultLayerTest, TasksAndSettingsButtonsSendTheirEvents) {
  endRunWith(30);
  harness.trace.clear();
  press("tasks");
  press("settings");
  EXPECT_EQ(events(AppEvent::NTF_OPEN_TASKLAYER), 1);
  EXPECT_EQ(events(AppEvent::NTF_CHANGE_EXTENSION_LAYER), 1);
  EXPECT_EQ(count("sound", "path", "Music/btn_click.mp3"), 2);
}

TEST_F(ResultLayerTest, TheSettingsButtonOpensAndClosesThePanel) {
  endRunWith(30);
  const int presses[] = {1, 2, 3};
  for (int n : presses) {
    // A restart for each case makes the panel begin closed, so the parity of the presses alone
    // decides: 1 and 3 leave it open, 2 leaves it closed.
    harness.restart({"kSceneGame"});
    harness.step(4);
    endRunWith(30);
    for (int i = 0; i < n; ++i) {
      press("settings");
      harness.step();
    }
    auto panel = navigate()->getExtensionLayer();
    EXPECT_EQ(panel != nullptr, n % 2 == 1) << n << " presses";
    const auto& dialogs = appView->getBand(GameConfig::appViewItemProperty::kDialogGround)->getChildren();
    // Counting panels in the band, beyond asking the mediator, shows that reopening leaves no
    // earlier panel on the screen.
    EXPECT_EQ(std::count_if(dialogs.begin(), dialogs.end(),
                            [](const auto& d) { return std::dynamic_pointer_cast<ExtensionLayer>(d) != nullptr; }),
              n % 2);
    if (!panel) continue;
    EXPECT_EQ(panel->getLocalZOrder(), -1);
    // By 0.4 s the buttons have finished rising, to 215 and 319.
    harness.advance(0.4);
    EXPECT_FLOAT_EQ(panel->getMusicButton()->getPositionY(), 61 + 154);
    EXPECT_FLOAT_EQ(panel->getVibrateButton()->getPositionY(), 61 + 258);
    EXPECT_TRUE(panel->getMusicButton()->isVisible());
  }
}

TEST_F(ResultLayerTest, PanelSwitchesStoreTheFlagsAndShowThem) {
  endRunWith(30);
  press("settings");
  harness.step();
  auto panel = navigate()->getExtensionLayer();
  ASSERT_NE(panel, nullptr);
  harness.trace.clear();
  // Tapped at once, while still rising: each lands at its raised height.
  panel->getMusicButton()->activate();
  // The two switches are independent: this one must leave the music flag as the line before set
  // it.
  panel->getVibrateButton()->activate();
  EXPECT_FALSE(info().getCurrMusicIsOn());
  EXPECT_FALSE(info().getCurrVibrateIsOn());
  EXPECT_EQ(panel->getMusicButton()->getNormalImage()->getPath(), "Maingame/btn_nosound.png");
  EXPECT_EQ(panel->getVibrateButton()->getNormalImage()->getPath(), "Maingame/btn_noshock.png");
  harness.advance(0.5);
  EXPECT_FLOAT_EQ(panel->getMusicButton()->getPositionY(), 61 + 154);
  EXPECT_FLOAT_EQ(panel->getVibrateButton()->getPositionY(), 61 + 258);
  EXPECT_EQ(count("sound", "op", "play"), 0);

  // Closed and opened again, it shows what is stored.
  press("settings");
  // No frame passes between the two presses, so closing and opening must both take effect within
  // the press. The panel is then fetched again because the old pointer belongs to the closed one.
  press("settings");
  panel = navigate()->getExtensionLayer();
  EXPECT_EQ(panel->getMusicButton()->getNormalImage()->getPath(), "Maingame/btn_nosound.png");
  panel->getMusicButton()->activate();
  EXPECT_TRUE(info().getCurrMusicIsOn());
  EXPECT_EQ(panel->getMusicButton()->getNormalImage()->getPath(), "Maingame/btn_sound.png");
}

TEST_F(ResultLayerTest, VibrationSwitchedOffLastsIntoTheNextRun) {
  endRunWith(30);
  press("settings");
  harness.step();
  // The flag lives in the game info model, not in the panel, which is why it can outlast the
  // change of scene.
  navigate()->getExtensionLayer()->getVibrateButton()->activate();
  press("again");
  harness.step(4);
  EXPECT_EQ(navigate()->getExtensionLayer(), nullptr) << "the next scene starts with the panel closed";
  harness.trace.clear();
  crash();
  // Both records are checked: the harness's own vibrate entries and the call to the native side,
  // which the Android fixture would log.
  EXPECT_EQ(harness.traceOf("vibrate").size(), 0u);
  EXPECT_EQ(nativeCalls("PlatformFunction.enableDeviceVibrate"), 0);
  EXPECT_EQ(count("sound", "path", "Music/dead_bombom.mp3"), 1) << "the crash itself still sounds";
}

}  // namespace
