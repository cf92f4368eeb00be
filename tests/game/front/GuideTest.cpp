/*
 * Takes the guide scene through taps and stepped time, then judges it by the recorded trace, the
 * scene list and the pictures on show. A tap works after a short delay, so time is advanced before
 * the next scene is checked. The test with its own picture list stores it in the model before the
 * scene is entered.
 */
#include "app/core/GameConfig.h"
#include "app/model/GuideModel.h"
#include "game/front/FrontFixture.h"

namespace {

using S = GameConfig::sceneConfig;

class GuideTest : public FrontFixture {};

TEST_F(GuideTest, OneTapBringsUpTheRunFiftyMillisecondsLater) {
  showScene(S::kSceneGuide);
  ASSERT_TRUE(game->tapPicture("Guide/bg_guide1.png"));
  const double tapped = game->traceOf("event").back()["t"];
  game->advance(0.1);
  const auto run = game->traceOf("scene").back();
  EXPECT_EQ(run["type"], S::kSceneGame);
  // The scene may start 0.03 to 0.07 s after the tap, since the delay can only end on a frame.
  EXPECT_NEAR(run["t"].get<double>() - tapped, 0.05, 0.02);
  EXPECT_FALSE(shows("Guide/bg_guide1.png")) << "the guide goes with the scene";
}

TEST_F(GuideTest, TwoQuickTapsStartOneRun) {
  showScene(S::kSceneGuide);
  ASSERT_TRUE(game->tapPicture("Guide/bg_guide1.png"));
  // A single step is shorter than the delay, so the second tap still finds the picture while the
  // first is pending.
  game->step();
  ASSERT_TRUE(game->tapPicture("Guide/bg_guide1.png"));
  game->advance(0.5);
  const auto shown = scenes();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), S::kSceneGame), 1);
  EXPECT_EQ(shown.back(), S::kSceneGame);
}

TEST_F(GuideTest, EveryPictureOfTheListNeedsItsOwnTap) {
  const std::vector<std::string> guide = {"Guide/bg_guide1.png", "Common/bg_loading.png", "Hall/main_bg1.png"};
  appModel->getGuideModel()->setGuideConfig(guide);
  showScene(S::kSceneGuide);
  for (std::size_t i = 0; i < guide.size(); ++i) {
    SCOPED_TRACE(guide[i]);
    // Exactly one picture shows at a time, the one whose turn it is.
    for (std::size_t other = 0; other < guide.size(); ++other) EXPECT_EQ(shows(guide[other]), other == i);
    EXPECT_EQ(scenes().back(), S::kSceneGuide);
    ASSERT_TRUE(game->tapPicture(guide[i]));
    game->advance(0.1);
  }
  EXPECT_EQ(scenes().back(), S::kSceneGame);
  // The last picture sends the notification too, so three pictures give three.
  EXPECT_EQ(count(AppEvent::NTF_SWITCH_NEXT_GUIDELAYER), 3);
}

TEST_F(GuideTest, ThePictureTakesEveryTouchAndFillsTheScreenHeight) {
  showScene(S::kSceneGuide);
  auto* picture = engine::findFrontmostShowing(*game->director().getRunningScene(), "Guide/bg_guide1.png");
  ASSERT_NE(picture, nullptr);
  const auto box = picture->getWorldBoundingBox();
  EXPECT_FLOAT_EQ(box.origin.x, 0);
  EXPECT_FLOAT_EQ(box.origin.y, 0);
  EXPECT_FLOAT_EQ(box.size.height, game->director().getVisibleSize().height);
  game->tap(5, 5);  // a corner: still the guide's
  game->advance(0.1);
  EXPECT_EQ(scenes().back(), S::kSceneGame);
}

}  // namespace
