/*
 * Taps the buttons of the main menu and checks the scenes, requests, sounds and pictures that
 * follow. Set-up leaves the login scene on show; a test that moves on to the guide asks for that
 * scene again before it uses the menu a second time. Effects, vibrations and platform calls are
 * read from the game's trace, which grows through a test, so counts are compared with those taken
 * before a tap. Requests go to the loopback server, whose answer has to be set beforehand.
 */
#include "app/core/GameConfig.h"
#include "app/model/UserInfoModel.h"
#include "app/net/netPlayerInfo.h"
#include "app/views/hall/LoginLayer.h"
#include "app/views/hall/NavigateInfo.h"
#include "engine/platform/TargetPlatform.h"
#include "engine/ui/Menu.h"
#include "game/front/FrontFixture.h"

namespace {

using nlohmann::json;

class MainMenuTest : public FrontFixture {
 protected:
  void SetUp() override {
    FrontFixture::SetUp();
    showScene(GameConfig::sceneConfig::kSceneLogin);
  }
  // Looks the layer up on each call, so after a scene change it gives the new menu rather than the
  // old one; null if the mediator or view is not there.
  std::shared_ptr<LoginLayer> menu() const {
    return std::dynamic_pointer_cast<LoginLayer>(view("LoginMediator", "LoginLayer"));
  }
  int countOf(const char* kind) const { return static_cast<int>(game->traceOf(kind).size()); }
  // Plays on the music channel are left out, so background music does not count as a button's
  // sound.
  std::vector<std::string> effectsPlayed() const {
    std::vector<std::string> out;
    for (const auto& s : game->traceOf("sound"))
      if (s.value("op", "") == "play" && s.value("channel", "") != "music") out.push_back(s.value("path", ""));
    return out;
  }
};

TEST_F(MainMenuTest, HeaderShowsTheDefaultPlayerThenTheServersInPlace) {
  auto first = menu();
  ASSERT_TRUE(first);
  // This reference is kept through the whole test: the new name and face must appear in the same
  // header object.
  const auto& header = *first->getNavigateInfo();
  EXPECT_EQ(texts(header), (std::vector<std::string>{"未登陆"}));
  auto shown = pictures(header);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Information/head_big/h1.png"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Hall/num1/0.png"), shown.end());

  // The icon "3" selects the face h3.png, and 305 coins need the digits 3, 0 and 5.
  answerData({{"user", {{"id", 7}, {"name", "飞行员7"}, {"now_gold", 305}, {"icon", "3"}}}});
  netPlayerInfo::requestPlayerInfo();
  ASSERT_TRUE(awaitHttp().is_object());
  game->step();

  EXPECT_EQ(menu(), first) << "the menu is not rebuilt";
  EXPECT_EQ(texts(header), (std::vector<std::string>{"飞行员7"}));
  shown = pictures(header);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Information/head_big/h3.png"), shown.end());
  // The default face must be gone, not merely covered by the new one.
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "Information/head_big/h1.png"), shown.end());
  for (const char* digit : {"Hall/num1/3.png", "Hall/num1/0.png", "Hall/num1/5.png"})
    EXPECT_NE(std::find(shown.begin(), shown.end(), digit), shown.end()) << digit;
}

TEST_F(MainMenuTest, SwitchPressedTwiceKeepsItsFlagAndMatchingPicture) {
  struct Case {
    const char* on;
    const char* off;
    // A pointer to the model's getter lets both switches run through the same steps.
    bool (GameInfoModel::*flag)() const;
  };
  for (const Case c :
       {Case{"Maingame/btn_sound.png", "Maingame/btn_nosound.png", &GameInfoModel::getCurrMusicIsOn},
        Case{"Maingame/btn_shock.png", "Maingame/btn_noshock.png", &GameInfoModel::getCurrVibrateIsOn}}) {
    SCOPED_TRACE(c.on);
    auto& model = *appModel->getGameInfoModel();
    // Both switches start on; the first tap looks for the "on" picture and would find nothing
    // otherwise.
    ASSERT_TRUE((model.*c.flag)());
    ASSERT_TRUE(game->tapPicture(c.on));
    EXPECT_FALSE((model.*c.flag)());
    EXPECT_TRUE(shows(c.off));
    EXPECT_FALSE(shows(c.on));
    // The button now has to be found by its "off" picture, so this tap also shows that the picture
    // changed with the flag.
    ASSERT_TRUE(game->tapPicture(c.off));
    EXPECT_TRUE((model.*c.flag)());
    EXPECT_TRUE(shows(c.on));
    EXPECT_FALSE(shows(c.off));
  }
  EXPECT_TRUE(effectsPlayed().empty()) << "the switches are silent";
}

TEST_F(MainMenuTest, StartPlaysItsSoundVibratesOnlyWhenOnAndGoesToTheGuide) {
  for (bool vibration : {true, false}) {
    SCOPED_TRACE(vibration);
    // The first pass ends on the guide, so the second has to return to the menu to find the start
    // button.
    showScene(GameConfig::sceneConfig::kSceneLogin);
    appModel->getGameInfoModel()->setCurrVibrateIsOn(vibration);
    // The trace still holds the first pass, which vibrated, so the second one compares against
    // this count and expects a difference of 0.
    const int vibrationsBefore = countOf("vibrate");
    const auto soundsBefore = effectsPlayed().size();
    ASSERT_TRUE(game->tapPicture("Login/btn_start.png"));
    game->advance(0.1);
    const auto played = effectsPlayed();
    ASSERT_EQ(played.size(), soundsBefore + 1);
    EXPECT_EQ(played.back(), "Music/btn_start.mp3");
    EXPECT_EQ(countOf("vibrate") - vibrationsBefore, vibration ? 1 : 0);
    if (vibration) {
      EXPECT_EQ(game->traceOf("vibrate").back()["ms"], 100);
    }
    EXPECT_EQ(scenes().back(), GameConfig::sceneConfig::kSceneGuide);
    EXPECT_TRUE(shows("Guide/bg_guide1.png"));
  }
}

TEST_F(MainMenuTest, StartIsAnAnalyticsProgressionOnIPhoneAndIPadOnly) {
  using T = engine::TargetPlatform;
  const std::pair<T, bool> cases[] = {{T::Android, false}, {T::Desktop, false}, {T::IPhone, true}, {T::IPad, true}};
  for (const auto& [platform, recorded] : cases) {
    SCOPED_TRACE(static_cast<int>(platform));
    // The platform is set before the menu is shown again, so that the menu and its start button
    // both work under it.
    engine::setTargetPlatform(platform);
    showScene(GameConfig::sceneConfig::kSceneLogin);
    const auto before = game->traceOf("native").size();
    ASSERT_TRUE(game->tapPicture("Login/btn_start.png"));
    game->advance(0.1);
    const auto lines = game->traceOf("native");
    // The search begins after the lines of earlier passes; otherwise the iPad case could pass on
    // the iPhone's record.
    auto it = std::find_if(lines.begin() + static_cast<long>(before), lines.end(),
                           [](const auto& r) { return r.value("call", "") == "analytics.addProgressionEvent"; });
    ASSERT_EQ(it != lines.end(), recorded);
    if (!recorded) continue;
    EXPECT_EQ((*it)["status"], "start");
    EXPECT_EQ((*it)["name"], "game");
    // A start has no result yet, so the record must not carry a score.
    EXPECT_FALSE(it->contains("score"));
  }
  // The platform is a global setting and would otherwise carry over into later tests.
  engine::setTargetPlatform(engine::TargetPlatform::Desktop);
}

TEST_F(MainMenuTest, StartThenShopInOneFrameOpensOnlyTheGuide) {
  ASSERT_TRUE(game->tapPicture("Login/btn_start.png"));
  ASSERT_TRUE(game->tapPicture("Maingame/btn_shop.png"));
  // Time is advanced after both taps, so the scene change asked for by the first is still pending
  // when the second arrives.
  game->advance(0.3);
  EXPECT_EQ(scenes().back(), GameConfig::sceneConfig::kSceneGuide);
  EXPECT_TRUE(shows("Guide/bg_guide1.png"));
  EXPECT_TRUE(server.seen().empty()) << "the shop asked for nothing";
  EXPECT_EQ(appModel->getGameInfoModel()->getCurrSceneType(), GameConfig::sceneConfig::kSceneGuide);
}

TEST_F(MainMenuTest, TheSignInButtonShakesOnlyWhileADayCanBeTaken) {
  // Asks the current menu for the picture each time, so no step looks at one that has been
  // replaced.
  auto image = [&] { return menu()->getSignButton()->getNormalImage(); };
  auto turning = [&] { return image()->getNumberOfRunningActions() > 0; };
  EXPECT_FALSE(turning()) << "nothing known yet";
  struct Step {
    json data;
    bool shakes;
  };
  // The steps build on one another in the same game. signOpen alone starts the shaking; a list
  // without a 0 stops it, a list with a 0 starts it again, and signOpen false ends it.
  const Step steps[] = {
      {{{"signOpen", true}}, true},
      {{{"signList", {1, 2, 2, 2, 2, 2, 2}}, {"nowDay", 1}, {"isSignOver", false}}, false},
      {{{"signList", {1, 0, 2, 2, 2, 2, 2}}, {"nowDay", 2}, {"isSignOver", false}}, true},
      {{{"signOpen", false}}, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.data.dump());
    answerAll(json{{"code", 0}, {"data", step.data}});
    netPlayerInfo::requestPlayerInfo();
    ASSERT_TRUE(awaitHttp().is_object());
    game->advance(3);  // a shake waits 1 or 2 s, then turns the picture
    EXPECT_EQ(turning(), step.shakes);
    if (!step.shakes) {
      // A shake that is stopped must leave the picture upright, not tilted where it was.
      EXPECT_EQ(image()->getRotation(), 0);
    }
    // Closes a calendar that an answer with a signList may have opened, so that it does not stay
    // over the menu in the next step.
    eventDispatcher->dispatchCustomEvent(AppEvent::VIEW_BUTTON_CLICK,
                                         json{{"className", "SignLayer"}, {"action", "close"}});
  }
}

TEST_F(MainMenuTest, BestScoreOfTheLastRunShowsOnReturn) {
  appModel->getGameInfoModel()->setBestGameScore(1234);
  // The score is stored first and the scene then shown again, as on a return from a run.
  showScene(GameConfig::sceneConfig::kSceneLogin);
  auto shown = pictures(*menu());
  std::vector<std::string> digits;
  for (const auto& p : shown)
    if (p.rfind("Fail/num2/", 0) == 0) digits.push_back(p);
  // The digits come in tree order, so the comparison checks the sequence 1, 2, 3, 4 and not just
  // their presence.
  EXPECT_EQ(digits,
            (std::vector<std::string>{"Fail/num2/1.png", "Fail/num2/2.png", "Fail/num2/3.png", "Fail/num2/4.png"}));
  EXPECT_TRUE(shows("Fail/txt_best.png"));
}

TEST_F(MainMenuTest, ButtonsSendTheirRequestsAndAFailureOpensNothing) {
  struct Case {
    const char* picture;
    const char* route;
    const char* sound;  // "" for none
  };
  // The failure is given as a code in the answer's body and applies to all three buttons.
  answerAll(json{{"code", 500}});
  for (const Case c : {Case{"Maingame/btn_shop.png", "/kwo/shop_list", "Music/btn_click.mp3"},
                       Case{"Hall/icon_qiandao.png", "/kwo/sign_list", "Music/btn_click.mp3"},
                       Case{"Hall/btn_rank.png", "/kwo/ranking", ""}}) {
    SCOPED_TRACE(c.picture);
    const auto soundsBefore = effectsPlayed().size();
    ASSERT_TRUE(game->tapPicture(c.picture));
    // The lock goes up with the tap and must be gone soon after the failed answer, or the menu
    // would stay blocked.
    EXPECT_TRUE(lockShown());
    auto http = awaitHttp();
    ASSERT_TRUE(http.is_object());
    EXPECT_EQ(http["route"], c.route);
    game->step(2);
    EXPECT_FALSE(lockShown());
    EXPECT_TRUE(appView->getBand(GameConfig::appViewItemProperty::kDialogGround)->getChildren().empty());
    const auto played = effectsPlayed();
    // An empty sound string begins with the terminator, so *c.sound is false and no new effect is
    // expected.
    EXPECT_EQ(played.size(), soundsBefore + (*c.sound ? 1 : 0));
    if (*c.sound) {
      EXPECT_EQ(played.back(), c.sound);
    }
  }
  // The rank button is last in the list, so its request is the newest one the server has seen. The
  // body is JSON wrapped in Base64.
  const auto rank = server.seen().back();
  EXPECT_EQ(json::parse(*Base64::decode(rank.body))["type"], 1) << "the score board";
  ASSERT_TRUE(game->tapPicture("Login/btn_start.png")) << "the menu stays usable";
  game->advance(0.1);
  EXPECT_EQ(scenes().back(), GameConfig::sceneConfig::kSceneGuide);
}

TEST_F(MainMenuTest, TasksAndFaceButtonsAskForTheirScreens) {
  ASSERT_TRUE(game->tapPicture("Maingame/btn_task.png"));
  EXPECT_EQ(count(AppEvent::NTF_OPEN_TASKLAYER), 1);
  EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Music/btn_click.mp3"}));
  EXPECT_TRUE(shows("Achievement/title_achievement.png"));
  // The task dialog has to go before the face button under it can be tapped. Its closing sound
  // falls before the count taken next, so it does not disturb the silence check.
  ASSERT_TRUE(game->tapPicture("Common/btn_close.png"));
  const auto sounds = effectsPlayed().size();
  ASSERT_TRUE(game->tapPicture("Hall/frame_touxiang.png"));
  EXPECT_EQ(count(AppEvent::NTF_OPEN_USERINFO_LAYER), 1);
  EXPECT_TRUE(shows("Information/bg_imformation.png"));
  EXPECT_EQ(effectsPlayed().size(), sounds) << "the face button is silent";
}

TEST_F(MainMenuTest, CloudSweepsDownAndStartsOverEveryThreeSeconds) {
  auto cloudOf = [&] {
    for (const auto& c : menu()->getChildren())
      if (c->dumpPicture() == "Hall/bg_2.png") return c;
    return std::shared_ptr<engine::Node>();
  };
  auto cloud = cloudOf();
  ASSERT_TRUE(cloud);
  const float top = game->director().getVisibleSize().height;
  // The cloud travels its own height beyond the screen's, so that it leaves the view completely.
  // With a screen of 1280 and a cloud of 400, that is 1680.
  const float travel = top + cloud->getContentSize().height;
  const float y0 = cloud->getPositionY();
  // Half of a three-second sweep, so about half the travel; the tolerance is a twentieth of it.
  game->advance(1.5);
  EXPECT_NEAR(cloud->getPositionY(), y0 - travel / 2, travel * 0.05f);
  // 3.1 s have now passed: one full sweep and 0.1 s of the next. That is about 3 percent of the
  // travel below the starting height, inside the 10 percent allowed.
  game->advance(1.6);
  EXPECT_LT(cloud->getPositionY(), y0 + 1);
  EXPECT_GT(cloud->getPositionY(), y0 - travel * 0.1f) << "back at the top after 3 s";
}

}  // namespace
