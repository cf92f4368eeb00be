#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "GameSettings.h"
#include "app/Globals.h"
#include "app/Network/CommitOutbox.h"
#include "app/Network/NetworkManager.h"
#include "app/core/AppEvent.h"
#include "app/core/GameConfig.h"
#include "app/mediator/GameMediator.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/ShopInfoModel.h"
#include "app/model/UserInfoModel.h"
#include "app/net/netGameCommit.h"
#include "app/net/netLogin.h"
#include "app/net/netPlayerInfo.h"
#include "app/net/netShopBuy.h"
#include "app/net/netShopList.h"
#include "app/views/AppView.h"
#include "app/views/common/CommonTip.h"
#include "app/views/common/LockingScene.h"
#include "app/views/game/GameDeath.h"
#include "app/views/game/GameLayer.h"
#include "app/views/game/RunTestView.h"
#include "config/Achievement.h"
#include "config/ConfigList.h"
#include "e2e/ClientServerFixture.h"
#include "e2e/CourseSeed.h"
#include "engine/platform/Accelerometer.h"
#include "engine/platform/DesktopTilt.h"
#include "engine/ui/Label.h"
#include "server/CommitLimits.h"
#include "support/GameHarness.h"

namespace {

using Status = GameConfig::shopAirStatus;

TEST_F(ClientServerTest, LogInReadThePlayerEarnStarsAndBuyAPlane) {
  ASSERT_NE(gameSettings().GAME_LOGIN_SERVER_PORT.rfind("http://127.0.0.1:", 0), std::string::npos);
  auto* user = appModel->getUserInfoModel();

  netLogin::login();
  auto login = finish(2);  // the login, then the player it asks for
  ASSERT_EQ(login.size(), 2u);
  EXPECT_EQ(login[0]["route"], "/login");
  EXPECT_EQ(login[0]["code"], "0");
  EXPECT_EQ(login[1]["route"], "/kwo/user");
  EXPECT_EQ(login[1]["token"], "present");
  EXPECT_NE(appModel->getGameInfoModel()->getGameToken(), "");
  EXPECT_NE(user->getUserInfo().userName, "未登陆");
  EXPECT_EQ(events(AppEvent::NTF_UPDATE_USERINFO), 1);
  const int startingGold = user->getUserInfo().coinNum;

  // Stars from an achievement (a commit with score 0), then the shop.
  netGameCommit::gameCommit(0, 3000);
  EXPECT_FALSE(locked());
  EXPECT_EQ(finish(1)[0]["code"], "0");
  netShopList::shopGetList();
  auto list = finish(1);
  EXPECT_EQ(events(AppEvent::NTF_OPEN_SHOPLAYER), 1);
  ASSERT_EQ(appModel->getShopInfoModel()->getShopList().size(), 11u);
  EXPECT_EQ(appModel->getShopInfoModel()->getShopList().at(3), Status::kShopNoGet);

  // Plane 3 costs 2000 stars.
  netShopBuy::shopBuyRequest(3);
  EXPECT_TRUE(locked());
  auto buy = finish(1);
  EXPECT_FALSE(locked());
  ASSERT_EQ(buy.size(), 1u);
  EXPECT_EQ(buy[0]["route"], "/kwo/shop_buy");
  EXPECT_EQ(buy[0]["code"], "0") << buy[0].dump();
  EXPECT_EQ(events(AppEvent::NTF_SHOPBUY_SUCCESS), 1);
  EXPECT_NE(appModel->getShopInfoModel()->getShopList().at(3), Status::kShopNoGet);

  // The server's word on the wallet and the hangar.
  netPlayerInfo::requestPlayerInfo();  // the server's word on the player
  finish(1);
  EXPECT_EQ(user->getUserInfo().coinNum, startingGold + 3000 - 2000);
  const auto& owned = user->getCurrHaveGetAirInfo();
  EXPECT_NE(std::find(owned.begin(), owned.end(), 3), owned.end());
}

TEST_F(ClientServerTest, APlaneBeyondTheWalletIsRefusedWithTheServersTip) {
  netLogin::login();
  finish(2);
  const int gold = appModel->getUserInfoModel()->getUserInfo().coinNum;
  ASSERT_LT(gold, 88888);

  netShopBuy::shopBuyRequest(11);  // 88888 stars
  auto refused = finish(1);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0]["code"], "1003");
  EXPECT_EQ(events(AppEvent::NTF_SHOPBUY_SUCCESS), 0);
  EXPECT_EQ(appModel->getUserInfoModel()->getUserInfo().coinNum, gold);
  EXPECT_FALSE(locked());
  std::vector<std::string> tips;
  for (auto& child : appView->getBand(GameConfig::appViewItemProperty::kTipGround)->getChildren())
    if (auto tip = std::dynamic_pointer_cast<CommonTip>(child)) tips.push_back(tip->getLabel()->getString());
  EXPECT_EQ(tips, std::vector<std::string>{"玩家金币不足"});
}

// The server judges by the game's own clock: a run flown on virtual time, much faster than the
// wall clock, is committed whole, and so are the task rewards a new account then earns.
TEST_F(ClientServerTest, AnHonestRunAndEveryTaskRewardAreCredited) {
  netLogin::login();
  finish(2);
  const int startingGold = appModel->getUserInfoModel()->getUserInfo().coinNum;

  flyFromCourseSeed(kCourseBase + 7);
  appModel->getGameInfoModel()->setCurrSceneType("kSceneGame");
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CHANGE_SCENE);
  game->step(4);
  auto mediator = std::dynamic_pointer_cast<GameMediator>(appView->getMediator("GameMediator"));
  ASSERT_TRUE(mediator && mediator->getGameLayer());
  auto layer = mediator->getGameLayer();
  // Eight minutes with random steering and a shield, picking up every boost and star it meets.
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> anyTilt(-1, 1);
  double tilt = 0;
  for (int frame = 1; frame <= 8 * 60 * 60; ++frame) {
    if (frame % 30 == 0) tilt = anyTilt(gen);
    engine::Accelerometer::push(engine::DesktopTilt::sampleFor(tilt, engine::getTargetPlatform()));
    RunTestView(*layer).state().noEnemy = true;
    game->step();
    // A connector that destroys is flown through at once, before the run end can begin.
    if (layer->state().planeDestroyed) {
      layer->unschedule(GameDeath::schedulePopGameResult);
      layer->reliverFormGame();
    }
  }
  // Far enough that its commit claims more flight than a moment's budget holds (an honest run
  // flies far below the top rates its claim is counted at: eight minutes claim about 23 s).
  ASSERT_GT(updraft::server::CommitLimits().flightSeconds(layer->state().flyScore, layer->state().starNum), 10);
  ASSERT_GT(layer->state().starNum, 0);
  std::int64_t credited = layer->state().starNum;
  netGameCommit::gameCommit(layer->state().flyScore, layer->state().starNum);
  EXPECT_EQ(finish(1)[0]["code"], "0") << layer->state().flyScore << " m, " << layer->state().starNum << " stars";

  const AchievementTable achievements = shippedAchievementTable();
  for (const auto& [id, row] : achievements.rows()) {
    const int stars = parseConfigGift(row.gift).count;
    netGameCommit::gameCommit(0, stars);
    EXPECT_EQ(finish(1)[0]["code"], "0") << "achievement " << id;
    credited += stars;
  }
  netPlayerInfo::requestPlayerInfo();  // the server's word on the player
  finish(1);
  EXPECT_EQ(appModel->getUserInfoModel()->getUserInfo().coinNum, startingGold + credited);
  engine::Accelerometer::reset();
}

// A run flown before the account's first login (the server was out of reach) claims flight its
// fresh budget has not grown to: the server says "not yet", the outbox keeps it without a tip and
// sends it again after its wait, and then it is credited, once.
TEST_F(ClientServerTest, ARunTheBudgetDoesNotHoldYetIsCreditedWhenSentAgain) {
  netLogin::login();
  finish(2);
  const int startingGold = appModel->getUserInfoModel()->getUserInfo().coinNum;
  const double score = 3000;  // about 21 s of the fastest flight
  netGameCommit::gameCommit(score, 40);
  std::vector<std::string> codes;
  while (codes.size() < 8 && !networkManager->outbox().entries().empty()) {
    codes.push_back(finish(1)[0].value("code", ""));
    EXPECT_TRUE(appView->getBand(GameConfig::appViewItemProperty::kTipGround)->getChildren().empty())
        << "a tip for an answer the player need not hear";
  }
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(codes.front(), "202");
  EXPECT_EQ(codes.back(), "0");
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "0"), 1);
  EXPECT_TRUE(networkManager->outbox().entries().empty());
  EXPECT_EQ(appModel->getUserInfoModel()->getUserInfo().coinNum, startingGold + 40);
  EXPECT_EQ(appModel->getUserInfoModel()->getUserBestScore(), score);
}

}  // namespace
