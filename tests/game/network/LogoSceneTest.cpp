/*
 * Checks how the game leaves its logo screen: after a timed fade on the desktop, or at the end of
 * a video clip on phones. Both ways lead to a login request and the login scene. Game time moves
 * only through advance(), while the request reaches the server in real time, so the tests step the
 * timeline first and then wait for the login with frameUntil().
 */
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/login/IntroduceLayer.h"
#include "engine/platform/TargetPlatform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/VideoPlayer.h"
#include "game/network/NetworkFixture.h"

namespace {

using nlohmann::json;

class LogoSceneTest : public NetworkFixture {
 protected:
  // Unlike the base class this does not start a game, because a test may have to choose the
  // platform first. It only prepares the server's answer.
  void SetUp() override { answerAll(json{{"code", 0}, {"data", json::object()}}); }
  void launch() {
    gameSettings().server = server.url();
    game = std::make_unique<GameHarness>(::testing::UnitTest::GetInstance()->current_test_info()->name(), false);
    // Without an argument start() opens the real first scene, where boot() asks for the empty
    // "kSceneNone".
    game->start();  // the real first scene: the logo
  }
  std::shared_ptr<IntroduceLayer> logoLayer() const {
    for (auto& child : appView->getBand(GameConfig::appViewItemProperty::kBackGround)->getChildren())
      if (auto layer = std::dynamic_pointer_cast<IntroduceLayer>(child)) return layer;
    return nullptr;
  }
  bool onLogo() const { return appView->getMediator("IntruduceMediator") != nullptr; }
  bool loginSent() const {
    for (auto& s : server.seen())
      if (s.path == "/login") return true;
    return false;
  }
};

TEST_F(LogoSceneTest, DesktopShowsTheStillLogoForTwoSecondsThenLogsInAndOpensTheMenu) {
  launch();
  game->advance(0.1);
  auto layer = logoLayer();
  ASSERT_TRUE(layer);
  std::shared_ptr<engine::Sprite> logo;
  for (auto& child : layer->getChildren())
    if (auto s = std::dynamic_pointer_cast<engine::Sprite>(child); s && s->getPath() == "Common/logo_com.png") logo = s;
  ASSERT_TRUE(logo);
  // The logo is stretched to the full height of the view and keeps its own width.
  EXPECT_FLOAT_EQ(logo->getContentSize().height * logo->getScaleY(), game->director().getVisibleSize().height);
  EXPECT_FLOAT_EQ(logo->getScaleX(), 1);

  game->advance(1.8);  // 1.9 s: the fade is under way
  EXPECT_TRUE(onLogo());
  EXPECT_LT(layer->getOpacity(), 255);
  EXPECT_GT(layer->getOpacity(), 0);
  // No request may go out while the logo is still fading.
  EXPECT_EQ(game->traceOf("http").size(), 0u);

  // The total is now 0.1 + 1.8 + 0.25 = 2.15 s, just past the menu request at about 2.1 s.
  game->advance(0.25);  // past 2.05 s: faded, logged in, and the menu requested 0.05 s later
  EXPECT_FALSE(onLogo());
  EXPECT_FALSE(logoLayer());
  EXPECT_EQ(appModel->getGameInfoModel()->getCurrSceneType(), GameConfig::sceneConfig::kSceneLogin);
  EXPECT_TRUE(frameUntil([&] { return loginSent(); }));
}

TEST_F(LogoSceneTest, PhonesLeaveTheLogoOnlyWhenTheClipCompletes) {
  // The platform must be set before the launch, because the logo screen is built for it at the
  // start.
  engine::setTargetPlatform(engine::TargetPlatform::Android);
  launch();
  game->advance(0.1);
  auto layer = logoLayer();
  ASSERT_TRUE(layer);
  ASSERT_EQ(layer->getChildren().size(), 1u);
  auto player = std::dynamic_pointer_cast<engine::VideoPlayer>(layer->getChildren()[0]);
  ASSERT_TRUE(player);
  EXPECT_EQ(player->getFileName(), "Hall/logo.mp4");
  const double clip = player->getDuration();
  // The steps below need a clip longer than 0.5 s; with a very short one the first step would be
  // tiny or even negative.
  ASSERT_GT(clip, 0.5);

  // With the 0.1 s above this stops 0.2 s before the end of the clip. The next step of 0.5 s ends
  // 0.3 s after it.
  game->advance(clip - 0.3);
  EXPECT_TRUE(onLogo());
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FALSE(loginSent());

  game->advance(0.5);
  EXPECT_FALSE(onLogo());
  EXPECT_EQ(appModel->getGameInfoModel()->getCurrSceneType(), GameConfig::sceneConfig::kSceneLogin);
  EXPECT_TRUE(frameUntil([&] { return loginSent(); }));
}

}  // namespace
