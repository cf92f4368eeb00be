// The purchase dialog and the reward dialog, and what ShopMediator does with their buttons.
#include <gtest/gtest.h>

#include "app/core/AppEvent.h"
#include "app/core/AppRes.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/ShopInfoModel.h"
#include "app/views/common/TapGuard.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"
#include "game/shop/ShopFixture.h"

namespace {
using Status = GameConfig::shopAirStatus;
using engine::Vec2;

// Opens both dialogs by dispatching their events directly, without going through a shop row, and
// finds pictures inside their panels.
class PurchaseDialogs : public ShopFixture {
 protected:
  // The dialog is read from the mediator's slot right after the dispatch with no frame in between,
  // so it has to be opened inside the event handler. A null result means that none was opened.
  std::shared_ptr<shopBuyConfigDialig> openPurchase(const json& payload) {
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_OPEN_SHOPCONFIG_LAYER, payload);
    return purchaseDialog();
  }
  std::shared_ptr<shopBuySuccessDialog> openReward(int itemId, long long count) {
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_OPEN_GETPROP, {{"itemIndex", itemId}, {"itemNum", count}});
    return rewardDialog();
  }
  // The child of the panel that shows this picture (a sprite or a number's first digit).
  static std::shared_ptr<engine::Node> partShowing(const engine::Node& panel, const std::string& prefix) {
    // A number is a node whose digits are its children, so a match on a digit returns the number
    // itself: its position and anchor are the ones the tests compare. "Property/1/" therefore
    // finds the whole figure 160. The first match in child order wins, so the prefix must be
    // narrow enough to fit one part only.
    for (auto& child : panel.getChildren()) {
      // rfind with start position 0 can only match at the beginning, which makes this a test for
      // the prefix.
      if (child->dumpPicture().rfind(prefix, 0) == 0) return child;
      for (auto& inner : child->getChildren())
        if (inner->dumpPicture().rfind(prefix, 0) == 0) return child;
    }
    return nullptr;
  }
  static std::vector<std::string> digitsOf(const engine::Node& number) {
    // Digits come in child order, which is reading order: 160 gives 1.png, 6.png, 0.png.
    std::vector<std::string> out;
    for (auto& d : number.getChildren()) out.push_back(d->dumpPicture());
    return out;
  }
};

TEST_F(PurchaseDialogs, TheBuyButtonIsThereUnlessShowBuyIsFalse) {
  const std::vector<std::pair<json, bool>> cases = {
      {{{"shopid", 5}, {"showBuy", false}}, false},
      {{{"shopid", 5}, {"showBuy", true}}, true},
      {{{"shopid", 5}}, true},
  };
  for (const auto& [payload, buy] : cases) {
    SCOPED_TRACE(payload.dump());
    auto dialog = openPurchase(payload);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getShopId(), 5);
    EXPECT_EQ(dialog->getShowBuy(), buy);
    EXPECT_TRUE(dialog->getCloseButton());
    EXPECT_EQ(dialog->getBuyButton() != nullptr, buy);
  }
  // Each opening replaced the one before.
  int dialogs = 0;
  // The cast gives null for other kinds of children, so the comparison adds 1 for a purchase
  // dialog and 0 for the rest. Three openings must leave a sum of 1.
  for (auto& child : appView->getBand(GameConfig::appViewItemProperty::kDialogGround)->getChildren())
    dialogs += std::dynamic_pointer_cast<shopBuyConfigDialig>(child) != nullptr;
  EXPECT_EQ(dialogs, 1);
}

TEST_F(PurchaseDialogs, ThePurchaseDialogShowsThePlanesFiguresInTheirPlaces) {
  auto dialog = openPurchase({{"shopid", 9}, {"showBuy", true}});
  auto panel = dialog->getBackGround();
  EXPECT_EQ(panel->getPath(), "Property/bg_property.png");
  const engine::Size screen = game->director().getVisibleSize();
  EXPECT_EQ(panel->getPosition(), (Vec2{screen.width / 2, screen.height / 2}));
  EXPECT_FLOAT_EQ(panel->getScale(), 1);
  // Parts are placed in the panel's own coordinates, so the middle is half the panel's width and
  // not half the screen's. With an anchor of 0.5 in x, a part at this x is centred.
  const float middle = panel->getContentSize().width / 2;
  struct Part {
    std::string picture;
    Vec2 anchor, position;
    std::vector<std::string> digits;
  };
  // The folder selects the style of the digits and the file name the digit: the two numbers read
  // 160 and 260. A part with an empty digit list is a single picture, and only its anchor and
  // position are checked.
  const std::vector<Part> parts = {
      {"Property/title_property.png", {0.5f, 0}, {middle, 578}, {}},
      {"Shop/role_plane9.png", {0.5f, 0.5f}, {middle, 432}, {}},
      {"Property/font_1.png", {0, 0}, {38, 114}, {}},
      {"Property/1/", {0, 0}, {283, 234}, {"Property/1/1.png", "Property/1/6.png", "Property/1/0.png"}},
      {"Property/3/", {0, 0}, {376, 113}, {"Property/3/2.png", "Property/3/6.png", "Property/3/0.png"}},
  };
  for (const auto& p : parts) {
    SCOPED_TRACE(p.picture);
    auto part = partShowing(*panel, p.picture);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->getAnchorPoint(), p.anchor);
    EXPECT_EQ(part->getPosition(), p.position);
    if (!p.digits.empty()) {
      EXPECT_EQ(digitsOf(*part), p.digits);
    }
  }
  EXPECT_FLOAT_EQ(partShowing(*panel, "Shop/role_plane9.png")->getScale(), 1.2f);
  EXPECT_EQ(dialog->getBuyButton()->dumpPicture(), "Shop/btn_buy.png");
  EXPECT_EQ(dialog->getBuyButton()->getAnchorPoint(), (Vec2{0.5f, 0}));
  EXPECT_EQ(dialog->getBuyButton()->getPosition(), (Vec2{middle, 28}));
  // The turn, 0.4, as whole part, point and decimal from Property/2/.
  auto turn = partShowing(*panel, "Property/2/");
  ASSERT_TRUE(turn);
  EXPECT_EQ(turn->getPosition(), (Vec2{280, 172}));
  EXPECT_EQ(dialog->getCloseButton()->getPosition(),
            (Vec2{panel->getContentSize().width - 20, panel->getContentSize().height - 10}));
}

TEST_F(PurchaseDialogs, BuyAsksTheServerAndClosesTheDialogAtOnceWhileCloseOnlyCloses) {
  auto layer = openShop(newPlayerShops());
  // Plane 3 is for sale in a new player's shop, so its state button opens the purchase dialog.
  tapOn(*layer->getItem(3)->getStateButton());
  auto dialog = purchaseDialog();
  ASSERT_TRUE(dialog);

  // The answer refuses; the shop stays as it was.
  answerAll(json{{"code", 1003}});
  // The marks are taken after the dialog is open, so the sound and events of the tap on the row
  // stay out of the lists below.
  auto events = eventMark();
  auto sounds = soundMark();
  tapOn(*dialog->getBuyButton());
  EXPECT_EQ(effectsSince(sounds), std::vector<std::string>{AppRes::BUTTON_CLOSE});
  EXPECT_EQ(eventsSince(events, AppEvent::VIEW_BUTTON_CLICK),
            std::vector<json>{json({{"className", "shopBuyConfigDialig"}, {"action", "buy"}, {"shopid", 3}})});
  EXPECT_EQ(purchaseDialog(), nullptr);
  // The local pointer keeps the dialog alive after the mediator has dropped it, which allows this
  // check that it has also left the screen.
  EXPECT_EQ(dialog->getParent(), nullptr);
  // The lock goes up with the tap and is still up here because the answer has not been handled
  // yet. It must be gone once the request is through and a frame has run.
  EXPECT_TRUE(lockShown());
  EXPECT_EQ(appModel->getShopInfoModel()->getCurrBuyShopId(), 3);
  awaitHttp();
  game->step();
  EXPECT_FALSE(lockShown());
  // The id sent is the shop id, counted from 1, and not the index into the "shops" array.
  EXPECT_EQ(requests().back(), (std::pair<std::string, json>{"/kwo/shop_buy", {{"shopItemId", 3}}}));
  EXPECT_EQ(tips(), std::vector<std::string>{"玩家金币不足"});
  EXPECT_EQ(shop(), layer);
  EXPECT_EQ(layer->getItem(3)->getShopStatus(), Status::kShopNoGet);
  EXPECT_EQ(purchaseDialog(), nullptr) << "a refusal does not bring the dialog back";

  // Close: no request, the dialog goes.
  tapOn(*layer->getItem(3)->getPlaneButton());
  dialog = purchaseDialog();
  ASSERT_TRUE(dialog);
  // Counted after the dialog has opened, so that only a request caused by the close button could
  // raise the number.
  const auto before = server.seen().size();
  sounds = soundMark();
  tapOn(*dialog->getCloseButton());
  // The two buttons sound different: buy plays BUTTON_CLOSE and close plays BG_ADD_POWER.
  EXPECT_EQ(effectsSince(sounds), std::vector<std::string>{AppRes::BG_ADD_POWER});
  EXPECT_EQ(purchaseDialog(), nullptr);
  EXPECT_EQ(shop(), layer);
  // Ten frames give a request that was sent by mistake time to reach the server before the count
  // is compared.
  game->step(10);
  EXPECT_EQ(server.seen().size(), before);
}

TEST_F(PurchaseDialogs, ABuyThatNeverGetsAnAnswerLeavesTheShopAsItWas) {
  auto layer = openShop(newPlayerShops());
  tapOn(*layer->getItem(4)->getStateButton());
  // Status 500 with an empty body ends as a failed connection, with another tip than the
  // well-formed refusal with code 1003 in the test above.
  answerAll(500, "");
  tapOn(*purchaseDialog()->getBuyButton());
  awaitHttp();
  game->step();
  EXPECT_FALSE(lockShown());
  EXPECT_EQ(shop(), layer);
  EXPECT_EQ(purchaseDialog(), nullptr);
  EXPECT_EQ(tips(), std::vector<std::string>{"网络连接失败，请稍后再试"}) << "the tap says why nothing came";
}

TEST_F(PurchaseDialogs, TheSuccessEventOfABuyRefreshesNothing) {
  auto layer = openShop(newPlayerShops());
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_SHOPBUY_SUCCESS);
  // A refresh would build a new shopLayer, so finding the same pointer in the slot shows that
  // nothing was rebuilt.
  EXPECT_EQ(shop(), layer);
}

// The first dialog has a count of 0, which must still be drawn as one digit. The second half opens
// the dialog anew for each button, because closing removes it.
TEST_F(PurchaseDialogs, TheRewardDialogShowsTheStarsAndBothButtonsClose) {
  auto dialog = openReward(1001, 0);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->getParent(), appView->getBand(GameConfig::appViewItemProperty::kTipGround).get());
  EXPECT_EQ(dialog->getItemId(), 1001);
  EXPECT_EQ(dialog->getShopId(), 1001);
  EXPECT_EQ(dialog->getItemNum(), 0);
  auto panel = dialog->getBackGround();
  EXPECT_EQ(panel->dumpPicture(), "Getprops/bg_jinbi.png");
  const float middle = panel->getContentSize().width / 2;
  struct Part {
    std::string picture;
    Vec2 anchor, position;
  };
  for (const Part& p : std::vector<Part>{{"Getprops/title_get.png", {0.5f, 0}, {middle - 6, 330}},
                                         {"Shop/icon_star.png", {0, 0}, {138, 174}},
                                         {"Shop/x.png", {0, 0}, {213, 185}},
                                         {"Shop/num1/", {0, 0}, {248, 185}}}) {
    SCOPED_TRACE(p.picture);
    auto part = partShowing(*panel, p.picture);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->getAnchorPoint(), p.anchor);
    EXPECT_EQ(part->getPosition(), p.position);
  }
  EXPECT_EQ(digitsOf(*partShowing(*panel, "Shop/num1/")), std::vector<std::string>{"Shop/num1/0.png"});
  EXPECT_EQ(dialog->getOkButton()->dumpPicture(), "Getprops/btn_ok.png");
  EXPECT_EQ(dialog->getOkButton()->getAnchorPoint(), (Vec2{0.5f, 0}));
  EXPECT_EQ(dialog->getOkButton()->getPosition(), (Vec2{middle, 29}));
  EXPECT_EQ(dialog->getCloseButton()->getPosition(),
            (Vec2{panel->getContentSize().width - 20, panel->getContentSize().height - 10}));

  const json close = {{"className", "shopBuySuccessDialog"}, {"action", "close"}, {"itemId", 1001}};
  // Pairs of member function pointer and expected sound, so that the same steps run for both
  // buttons. They differ in sound only; the click event reports "close" for either one.
  for (const auto& [button, sound] : {std::pair{&shopBuySuccessDialog::getCloseButton, AppRes::BG_ADD_POWER},
                                      std::pair{&shopBuySuccessDialog::getOkButton, AppRes::BUTTON_CLOSE}}) {
    auto shown = openReward(1001, 1888);
    const auto events = eventMark();
    const auto sounds = soundMark();
    // Its first moment ignores taps: the second tap of a double tap on buy is lost.
    tapOn(*((*shown).*button)());
    // The marks are not renewed after this ignored tap. The lists checked below must hold the
    // traces of one tap, so an event from the first one would show up there as well.
    EXPECT_TRUE(effectsSince(sounds).empty());
    EXPECT_EQ(rewardDialog(), shown);
    game->advance(kRewardTapGuardSeconds);
    tapOn(*((*shown).*button)());
    EXPECT_EQ(effectsSince(sounds), std::vector<std::string>{sound});
    EXPECT_EQ(eventsSince(events, AppEvent::VIEW_BUTTON_CLICK), std::vector<json>{close});
    EXPECT_EQ(eventsSince(events, AppEvent::NTF_OPEN_AUTO_START).size(), 1u);
    EXPECT_EQ(rewardDialog(), nullptr);
  }
}

// The numeric ids are wrong in two ways: 12 is one past the eleven planes, and 4294967299 is 2^32
// + 3, which would turn into the valid id 3 if it were cut to 32 bits before the check. The other
// payloads have the wrong type or lack the item id.
TEST_F(PurchaseDialogs, AnItemTheTablesLackOrABrokenPayloadOpensNoDialog) {
  EXPECT_EQ(openReward(4242, 3), nullptr);
  for (const json& payload : {json{{"shopid", 12}}, json{{"shopid", "3"}}, json{{"shopid", 4294967299LL}}, json(),
                              json::array({3}), json("shopid")}) {
    EXPECT_EQ(openPurchase(payload), nullptr) << payload.dump();
  }
  for (const json& payload : {json(), json{{"itemIndex", "1001"}}, json{{"itemNum", 5}}}) {
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_OPEN_GETPROP, payload);
    EXPECT_EQ(rewardDialog(), nullptr) << payload.dump();
  }
  // A count that is not a whole number shows 0 rather than nothing.
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_OPEN_GETPROP, {{"itemIndex", 1001}, {"itemNum", "many"}});
  ASSERT_TRUE(rewardDialog());
  EXPECT_EQ(rewardDialog()->getItemNum(), 0);
}

}  // namespace
