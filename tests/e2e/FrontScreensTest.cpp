/*
 * Plays the front screens from launch to a rename and checks them through the text of the menu
 * header. The fixture starts a fresh game on the embedded server for each test, and the test then
 * polls: it steps frames, reads the live view tree and goes on once the expected text is there.
 * Taps go by picture name, so a picture has to be on screen when its turn comes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "GameSettings.h"
#include "app/Globals.h"
#include "app/mediator/Mediator.h"
#include "app/model/AppModel.h"
#include "app/model/UserInfoModel.h"
#include "app/views/AppView.h"
#include "app/views/hall/LoginLayer.h"
#include "app/views/hall/NavigateInfo.h"
#include "engine/platform/TextInput.h"
#include "engine/ui/Label.h"
#include "support/GameHarness.h"

namespace {

// A player launches the game with its own server, reaches the menu and renames themselves.
class FrontScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gameSettings().server = "embedded";
    game = std::make_unique<GameHarness>("front-screens", false);
    game->start();
  }
  void TearDown() override {
    game.reset();
    // The settings outlive the fixture, so the defaults go back for later tests in this process.
    gameSettings() = GameSettings{};
  }
  // Steps frames until the predicate holds or ten real seconds pass.
  bool frameUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      game->step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Gives an empty string while the mediator, the layer or the label is missing, so it can be
  // polled from the first frame. The first label among the children counts as the name.
  std::string headerName() const {
    auto m = appView->getMediator("LoginMediator");
    auto menu = m ? std::dynamic_pointer_cast<LoginLayer>(m->getControllView("LoginLayer")) : nullptr;
    if (!menu) return {};
    for (const auto& c : menu->getNavigateInfo()->getChildren())
      if (auto label = std::dynamic_pointer_cast<engine::Label>(c)) return label->getString();
    return {};
  }
  std::unique_ptr<GameHarness> game;
};

TEST_F(FrontScreensTest, MenuHeaderShowsTheServersPlayerAndFollowsARename) {
  ASSERT_TRUE(frameUntil([&] { return !headerName().empty(); })) << "the menu comes up after the logo";
  ASSERT_TRUE(frameUntil([&] { return headerName() != "未登陆"; })) << "the server's player arrives";
  // The faceId check at the end reads through this reference and needs it to see the model after
  // the rename.
  const auto& player = appModel->getUserInfoModel()->getUserInfo();
  EXPECT_EQ(headerName(), player.userName);

  ASSERT_TRUE(game->tapPicture("Hall/frame_touxiang.png"));
  // Stays within 1 to 4 and differs from the present face: 2 gives 3, and 4 wraps to 1.
  const int otherFace = player.faceId % 4 + 1;
  ASSERT_TRUE(game->tapPicture("Information/head_big/h" + std::to_string(otherFace) + ".png"));
  ASSERT_TRUE(game->tapPicture("Common/bg_white.png"));
  engine::TextInput::typeText("纸飞机");
  engine::TextInput::pressReturn();
  ASSERT_TRUE(game->tapPicture("Common/btn_close.png"));

  ASSERT_TRUE(frameUntil([&] { return headerName() == "纸飞机"; }));
  EXPECT_EQ(player.faceId, otherFace);
  auto tips = game->traceOf("tip");
  ASSERT_FALSE(tips.empty());
  EXPECT_EQ(tips.back()["text"], "修改个人信息成功");
}

}  // namespace
