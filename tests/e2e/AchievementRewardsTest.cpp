// Achievements paid by the game's own server: a player whose stored totals reach three tasks
// enters the menu, the three star commits credit their gold, three dialogs follow one another,
// and nothing is paid again on the next entry or after a restart.
#include <gtest/gtest.h>

#include "app/core/AppEvent.h"
#include "app/core/GameConfig.h"
#include "app/mediator/Mediator.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/ReadWriter.h"
#include "app/model/UserInfoModel.h"
#include "app/net/netLogin.h"
#include "app/views/AppView.h"
#include "app/views/common/TapGuard.h"
#include "app/views/shop/shopBuySuccessDialog.h"
#include "e2e/ClientServerFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Menu.h"
#include "support/NodeTaps.h"

namespace {

class AchievementRewards : public ClientServerTest {
 protected:
  void logIn() {
    netLogin::login();
    finish(2);  // the login and the player it asks for
  }
  // Enters the main menu the way the game asks for a scene, and waits for `commits` answers.
  std::vector<nlohmann::json> enterMenu(std::size_t commits) {
    appModel->getGameInfoModel()->setCurrSceneType(GameConfig::sceneConfig::kSceneLogin);
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CHANGE_SCENE);
    game->advance(0.1);
    // Long enough in real time for a commit that should not be there to come back.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
      game->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    auto answers = finish(commits);
    game->advance(0.2);
    return answers;
  }
  std::vector<long long> closeRewardDialogs() {
    std::vector<long long> shown;
    auto shop = appView->getMediator("ShopMediator");
    for (int guard = 0; guard < 10; ++guard) {
      auto dialog = std::dynamic_pointer_cast<shopBuySuccessDialog>(shop->getControllView("buySuccessLayer"));
      if (!dialog) break;
      shown.push_back(dialog->getItemNum());
      game->advance(kRewardTapGuardSeconds);
      tapOn(*game, *dialog->getOkButton());
      game->step();
    }
    return shown;
  }
  int gold() const { return appModel->getUserInfoModel()->getUserInfo().coinNum; }
};

TEST_F(AchievementRewards, ThreeTasksAreCreditedShownInTurnAndNeverPaidAgain) {
  logIn();
  const int before = gold();
  // 200 m (task 1, 100 stars), 5 deaths (task 9, 100), 60 s of boost (task 15, 500).
  readWriter->setInteger("game_bestscore", 200);
  readWriter->setInteger("game_totaldeath", 5);
  readWriter->setInteger("game_bestspeedup", 60);

  auto answers = enterMenu(3);
  ASSERT_EQ(answers.size(), 3u);
  for (const auto& answer : answers) {
    EXPECT_EQ(answer["route"], "/kwo/game_over");
    EXPECT_EQ(answer["code"], "0") << "the server takes an achievement's stars: " << answer.dump();
  }
  EXPECT_EQ(closeRewardDialogs(), (std::vector<long long>{100, 100, 500}));
  // One payout after another: the last answer holds the server's latest total, and so does the
  // header.
  EXPECT_EQ(gold(), before + 700);

  enterMenu(0);
  EXPECT_TRUE(closeRewardDialogs().empty());
  game->restart({"kSceneNone"});
  logIn();
  enterMenu(0);
  EXPECT_TRUE(closeRewardDialogs().empty());
  // The player asked for afresh holds the same sum.
  EXPECT_EQ(gold(), before + 700);
}

}  // namespace
