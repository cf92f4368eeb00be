// A player buys and chooses planes in the shop against the game's own server, and flies them.
#include <gtest/gtest.h>

#include "app/core/AppEvent.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "app/mediator/GameMediator.h"
#include "app/mediator/PropMediator.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/ShopInfoModel.h"
#include "app/model/UserInfoModel.h"
#include "app/net/netGameCommit.h"
#include "app/net/netLogin.h"
#include "app/net/netShopList.h"
#include "app/views/AppView.h"
#include "app/views/common/CommonTip.h"
#include "app/views/common/TapGuard.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameLayer.h"
#include "app/views/game/GameSteering.h"
#include "app/views/game/RunTestView.h"
#include "app/views/prop/propGetRewardLayer.h"
#include "app/views/shop/shopBuyConfigDialig.h"
#include "app/views/shop/shopItem.h"
#include "app/views/shop/shopLayer.h"
#include "e2e/ClientServerFixture.h"
#include "e2e/CourseSeed.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "support/NodeTaps.h"

namespace {
using Status = GameConfig::shopAirStatus;

// Works the shop as a player does, by taps on its nodes, and looks up views anew through the
// mediators on each call. That matters because a purchase replaces the shop layer: a pointer kept
// from before it still points to the old one.
class ShopPurchase : public ClientServerTest {
 protected:
  void logIn() {
    netLogin::login();
    finish(2);  // the login and the player it asks for
  }
  std::shared_ptr<Mediator> shopMediator() const { return appView->getMediator("ShopMediator"); }
  // Null once the shop is closed, which the tests use to check the closing. The mediator itself
  // must exist, as it is not checked here.
  std::shared_ptr<shopLayer> shop() const {
    return std::dynamic_pointer_cast<shopLayer>(shopMediator()->getControllView("shopLayer"));
  }
  std::shared_ptr<shopBuyConfigDialig> purchaseDialog() const {
    return std::dynamic_pointer_cast<shopBuyConfigDialig>(shopMediator()->getControllView("shopConfigLayer"));
  }
  // The layer is looked up only after the list has been answered and one more frame stepped.
  std::shared_ptr<shopLayer> openShop() {
    netShopList::shopGetList();
    finish(1);
    game->step();
    return shop();
  }
  // A state button press that the server answers.
  std::string pressAndAwait(const engine::Node& button) {
    // Returns the server's code, such as "0" for done or "1003" for a refusal, and an empty string
    // when no answer came, so a lost request fails the comparison instead of reading past the end.
    tapOn(*game, button);
    auto answer = finish(1);
    game->step();
    return answer.empty() ? "" : answer[0].value("code", "");
  }
  // Null while no run is on, since the game mediator is then not there to ask.
  std::shared_ptr<GameLayer> run() const {
    auto mediator = std::dynamic_pointer_cast<GameMediator>(appView->getMediator("GameMediator"));
    return mediator ? mediator->getGameLayer() : nullptr;
  }
  // Reads the tips now on screen in child order; other nodes in the band are passed over.
  std::vector<std::string> tips() const {
    std::vector<std::string> out;
    for (auto& child : appView->getBand(GameConfig::appViewItemProperty::kTipGround)->getChildren())
      if (auto tip = std::dynamic_pointer_cast<CommonTip>(child)) out.push_back(tip->getLabel()->getString());
    return out;
  }
};

TEST_F(ShopPurchase, APlayerBuysPlaneThreeChoosesItAndTheNextRunFliesIt) {
  logIn();
  auto* user = appModel->getUserInfoModel();
  netGameCommit::gameCommit(0, 3000);  // an achievement's stars
  finish(1);
  // Taken after the commit, so the later difference of 2000 is the price of plane 3 alone.
  const int stars = user->getUserInfo().coinNum;
  ASSERT_GE(stars, 2000);

  auto layer = openShop();
  ASSERT_TRUE(layer);
  ASSERT_EQ(layer->getItem(3)->getShopStatus(), Status::kShopNoGet);
  tapOn(*game, *layer->getItem(3)->getStateButton());
  auto dialog = purchaseDialog();
  ASSERT_TRUE(dialog && dialog->getBuyButton());
  // Events add up over the whole test, so the count before the purchase is kept and exactly one
  // more is expected after it.
  const int userUpdates = events(AppEvent::NTF_UPDATE_USERINFO);
  ASSERT_EQ(pressAndAwait(*dialog->getBuyButton()), "0");
  // The plane received shows over the shop until the player closes it.
  auto reward = std::dynamic_pointer_cast<PropMediator>(appView->getMediator("PropMediator"))->getPropGetRewardLayer();
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->getItemId(), extraConfig->ShopConfig().get(3).item_id);
  // The reward screen's tap guard has to run out before its button is tapped.
  game->advance(kRewardTapGuardSeconds);
  tapOn(*game, *reward->getOkButton());

  // The answer rebuilt the shop from the server's states and told the menu the new stars.
  EXPECT_EQ(purchaseDialog(), nullptr);
  auto bought = shop();
  ASSERT_TRUE(bought);
  // The test still holds the old layer, so its address cannot be reused and unequal pointers do
  // mean a new shop.
  EXPECT_NE(bought, layer);
  EXPECT_NE(bought->getItem(3)->getShopStatus(), Status::kShopNoGet);
  EXPECT_EQ(user->getUserInfo().coinNum, stars - 2000);
  EXPECT_EQ(events(AppEvent::NTF_UPDATE_USERINFO), userUpdates + 1);

  // Fly plane 1 again, then choose plane 3 with its use button.
  ASSERT_EQ(bought->getItem(1)->getShopStatus(), Status::kShopHaveGet);
  // The purchase has already taken plane 1 out of use. Putting it back first makes the later
  // choice of plane 3 a real change rather than a repeat.
  ASSERT_EQ(pressAndAwait(*bought->getItem(1)->getStateButton()), "0");
  EXPECT_EQ(user->getCurrUserAirPlaneType(), 1);
  ASSERT_EQ(shop()->getItem(3)->getShopStatus(), Status::kShopHaveGet);
  EXPECT_EQ(shop()->getItem(3)->getStateButton()->dumpPicture(), "Shop/btn_use.png");
  ASSERT_EQ(pressAndAwait(*shop()->getItem(3)->getStateButton()), "0");
  EXPECT_EQ(shop()->getItem(3)->getShopStatus(), Status::kShopHaveUse);
  EXPECT_EQ(shop()->getItem(1)->getShopStatus(), Status::kShopHaveGet);
  EXPECT_EQ(user->getCurrUserAirPlaneType(), 3);
  EXPECT_EQ(user->getUserInfo().coinNum, stars - 2000) << "choosing an owned plane costs nothing";

  tapOn(*game, *shop()->getCloseButton());
  EXPECT_EQ(shop(), nullptr);
  // The course is fixed before the scene change that starts the run.
  flyFromCourseSeed(kCourseBase + 5);
  // The event carries no target, so the scene to open has to be in the model before it is
  // dispatched.
  appModel->getGameInfoModel()->setCurrSceneType(GameConfig::sceneConfig::kSceneGame);
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CHANGE_SCENE);
  game->step(4);
  auto layerOfRun = run();
  ASSERT_TRUE(layerOfRun);
  // The run state holds the plane weakly; lock() gives null if the plane is gone.
  auto plane = layerOfRun->state().plane.lock();
  ASSERT_TRUE(plane);
  EXPECT_EQ(plane->getAirPlaneType(), 3);
  // The type alone would not show that the plane's own numbers reached the run, so its turn, its
  // base speed (720 * 130 / 60 / 100 = 15.6) and one multiplier are checked too.
  EXPECT_DOUBLE_EQ(RunTestView(*layerOfRun).steering().turn, 0.8);
  EXPECT_DOUBLE_EQ(layerOfRun->state().baseMoveSpeed, 720.0 * 130 / 60 / 100);
  EXPECT_DOUBLE_EQ(layerOfRun->state().multipliers[4], 2.6);
}

TEST_F(ShopPurchase, APlayerShortOfStarsGetsTheServersTipAndKeepsEverything) {
  logIn();
  auto* user = appModel->getUserInfoModel();
  const int stars = user->getUserInfo().coinNum;
  // The refusal depends on this: with 88888 stars or more the player might afford plane 11.
  ASSERT_LT(stars, 88888);
  auto layer = openShop();
  ASSERT_TRUE(layer);
  // Fling the list up to its bottom, where plane 11 is.
  const engine::Vec2 from = centreOf(*layer->getItem(3));
  drag(*game, from, from + engine::Vec2{0, 500}, 4);
  // Lets the list come to rest, so that the button is tapped where it finally stands.
  game->step(300);
  tapOn(*game, *layer->getItem(11)->getStateButton());
  auto dialog = purchaseDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->getShopId(), 11);
  EXPECT_EQ(pressAndAwait(*dialog->getBuyButton()), "1003");

  // Comparing the whole list also fails on a second tip, not just on a wrong text.
  EXPECT_EQ(tips(), std::vector<std::string>{"玩家金币不足"});
  EXPECT_EQ(shop(), layer) << "a refusal leaves the shop as it was";
  // The refusal must leave both the item on screen and the model behind it unchanged.
  EXPECT_EQ(layer->getItem(11)->getShopStatus(), Status::kShopNoGet);
  EXPECT_EQ(appModel->getShopInfoModel()->getShopList().at(11), Status::kShopNoGet);
  EXPECT_EQ(user->getUserInfo().coinNum, stars);
  EXPECT_EQ(user->getCurrUserAirPlaneType(), 1);
  EXPECT_FALSE(locked());
}

}  // namespace
