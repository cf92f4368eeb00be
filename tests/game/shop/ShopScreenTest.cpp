// The shop screen and its rows, opened the way the menu opens it: the shop list request and a
// "shops" block in its answer.
#include <gtest/gtest.h>

#include "app/core/AppEvent.h"
#include "app/core/AppRes.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Sprite.h"
#include "game/shop/ShopFixture.h"

namespace {
using Status = GameConfig::shopAirStatus;
using engine::Vec2;

// Walks the tree depth first in child order, listing a sprite before what lies below it; the
// starting node itself is left out. Tests rely on this order: the frame comes first in a row, and
// the digits of a price come from left to right. Nodes that are not sprites add no path, but their
// children are still searched.
std::vector<std::string> picturesUnder(const engine::Node& node) {
  std::vector<std::string> out;
  for (auto& child : node.getChildren()) {
    if (auto s = std::dynamic_pointer_cast<engine::Sprite>(child); s && !s->getPath().empty())
      out.push_back(s->getPath());
    auto deeper = picturesUnder(*child);
    out.insert(out.end(), deeper.begin(), deeper.end());
  }
  return out;
}
bool shows(const engine::Node& node, const std::string& picture) {
  auto all = picturesUnder(node);
  return std::find(all.begin(), all.end(), picture) != all.end();
}

class ShopScreen : public ShopFixture {};

// y grows upwards, so walking from shop id 11 to 1 each row must stand higher than the one before.
// Starting `below` at -1 also keeps row 11 from lying lower than the container's bottom edge. The
// smallest container offset shows the top of the list and the largest its bottom.
TEST_F(ShopScreen, RowsRunFromShopOneAtTheTopAndTheListOpensAtItsTop) {
  auto layer = openShop(newPlayerShops());
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->getParent(), appView->getBand(GameConfig::appViewItemProperty::kDialogGround).get());
  EXPECT_EQ(layer->getPanel()->getPath(), "Common/bg_common.png");
  EXPECT_TRUE(shows(*layer->getPanel(), "Shop/title_air.png"));
  EXPECT_EQ(layer->getCloseButton()->dumpPicture(), "Common/btn_close.png");

  auto list = layer->getScrollView();
  EXPECT_EQ(list->getViewSize(), shopLayer::kListSize);
  float below = -1;
  for (int id = 11; id >= 1; --id) {
    auto row = layer->getItem(id);
    ASSERT_TRUE(row) << id;
    // Shop ids count from 1 and the "shops" array from 0, so plane 11 is entry 10.
    EXPECT_EQ(row->getShopStatus(), newPlayerShops()[id - 1].get<int>());
    EXPECT_GT(row->getPosition().y, below) << "shop id " << id << " stands above shop id " << id + 1;
    EXPECT_FLOAT_EQ(row->getPosition().x, 285);
    below = row->getPosition().y;
  }
  const float rowHeight = layer->getItem(1)->getContentSize().height;
  // The gap is counted once per row, not only between rows: eleven rows take eleven gaps.
  EXPECT_FLOAT_EQ(list->getContainerSize().height, 11 * (rowHeight + shopLayer::kRowGap));
  // Shown from the top: shop id 1 is inside the view, shop id 11 is not.
  EXPECT_EQ(list->getContentOffset(), list->minContainerOffset());
  EXPECT_TRUE(list->isInsideView(centreOf(*layer->getItem(1))));
  EXPECT_FALSE(list->isInsideView(centreOf(*layer->getItem(11))));
}

TEST_F(ShopScreen, AnEmptyShopsBlockOpensAnEmptyShop) {
  auto layer = openShop(json::array());
  ASSERT_TRUE(layer);
  // Asking for a row that was not built gives null, so callers must check the result before using
  // it.
  EXPECT_EQ(layer->getItem(1), nullptr);
  EXPECT_TRUE(layer->getScrollView()->getContainer()->getChildren().empty());
}

TEST_F(ShopScreen, EachRowShowsItsPriceOrSignInDayAndTheTopPlanesTheirAuras) {
  // An empty `price` skips the price check and `auraFrames` of 0 means that the row must have no
  // aura. Planes 2 and 7 show a sign-in label instead of a price, ending in _2 while the plane can
  // be collected and in _1 in the other states listed. Plane 3 costs 2000, shown as star, x and
  // four digits.
  struct Case {
    int shopId;
    int status;
    std::vector<std::string> price;  // the price group's pictures, or the day label
    int auraFrames;
    float auraScale;
    Vec2 auraAnchor;
  };
  const Vec2 centre{0.5f, 0.5f};
  const std::vector<Case> cases = {
      {1, Status::kShopHaveUse, {"Shop/icon_star.png", "Shop/x.png", "Shop/num1/0.png"}, 0, 0, {}},
      {2, Status::kSignGet, {"Sign/txt_2_2.png"}, 0, 0, {}},
      {2, Status::kShopHaveGet, {"Sign/txt_2_1.png"}, 0, 0, {}},
      {7, Status::kSignGet, {"Sign/txt_7_2.png"}, 0, 0, {}},
      {7, Status::kShopNoGet, {"Sign/txt_7_1.png"}, 0, 0, {}},
      {3,
       Status::kShopNoGet,
       {"Shop/icon_star.png", "Shop/x.png", "Shop/num1/2.png", "Shop/num1/0.png", "Shop/num1/0.png", "Shop/num1/0.png"},
       0,
       0,
       {}},
      {8, Status::kShopNoGet, {}, 16, 1.5f, centre},
      {9, Status::kShopNoGet, {}, 16, 1.0f, centre},
      {10, Status::kShopNoGet, {}, 64, 1.5f, centre},
      {11, Status::kShopNoGet, {}, 32, 1.0f, {0.5f, 0.75f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("shop id " + std::to_string(c.shopId) + ", state " + std::to_string(c.status));
    auto row = shopItem::create(c.shopId, c.status);
    game->director().getRunningScene()->addChild(row);  // on the screen, so its aura runs
    auto pictures = picturesUnder(*row);
    // The frame must be the first child with a picture, so that the rest of the row is drawn over
    // it.
    EXPECT_EQ(pictures.front(), "Shop/frame_num.png");
    EXPECT_EQ(row->getContentSize(), engine::Sprite::create("Shop/frame_num.png")->getContentSize());
    if (!c.price.empty()) {
      // The price group (or label) sits between the frame and the buttons.
      std::vector<std::string> shown;
      for (auto& p : pictures)
        if (p.rfind("Shop/icon_star", 0) == 0 || p.rfind("Shop/x", 0) == 0 || p.rfind("Shop/num1/", 0) == 0 ||
            p.rfind("Sign/txt_", 0) == 0)
          shown.push_back(p);
      EXPECT_EQ(shown, c.price);
    }
    auto plane = row->getPlaneButton();
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->dumpPicture(), "Shop/role_plane" + std::to_string(c.shopId) + ".png");
    EXPECT_FLOAT_EQ(plane->getScale(), 0.65f);
    // No grey press on the plane picture.
    EXPECT_EQ(plane->getSelectedImage()->getColor(), (engine::Color3B{255, 255, 255}));
    auto aura = row->getAura();
    // The pointer is used without a check further down, so a mismatch has to end the test here.
    ASSERT_EQ(aura != nullptr, c.auraFrames > 0);
    if (!aura) continue;
    EXPECT_EQ(aura->getContentSize(), (engine::Size{150, 150}));
    EXPECT_FLOAT_EQ(aura->getScale(), c.auraScale);
    EXPECT_EQ(aura->getAnchorPoint(), c.auraAnchor);
    EXPECT_EQ(aura->getPosition(), plane->getPosition());
    const std::string id = std::to_string(c.shopId);
    // At 60 frames a second an aura picture lasts 3 steps, so 16 pictures take 48 steps and the
    // 49th is past the end. An animation that ran only once would be over by then, and the count
    // of running actions would be 0.
    game->step(static_cast<int>(c.auraFrames * 3) + 1);  // 0.05 s a frame: past its last frame
    EXPECT_EQ(aura->getPath().rfind("Air/air_effect/effect_" + id + "/effect_" + id + "_", 0), 0u) << aura->getPath();
    EXPECT_TRUE(aura->getNumberOfRunningActions() > 0) << "the aura loops forever";
    row->removeFromParent();
  }
}

TEST_F(ShopScreen, EveryPartOfARowSitsInsideItsFrame) {
  for (int id = 1; id <= 11; ++id) {
    SCOPED_TRACE(id);
    auto row = shopItem::create(id, Status::kShopHaveUse);
    auto state = row->getStateButton();
    ASSERT_TRUE(state);
    // The button's position is its centre, so half its width is added to get the right edge, which
    // must stay kStateButtonInset away from the frame's edge.
    EXPECT_FLOAT_EQ(state->getPosition().x + state->getContentSize().width / 2,
                    row->getContentSize().width - shopItem::kStateButtonInset);
    EXPECT_FLOAT_EQ(state->getPosition().y, row->getContentSize().height / 2);
    auto plane = row->getPlaneButton();
    // The content size is the size before scaling, so it is multiplied by the plane's scale to
    // find the real left edge. That edge may touch the frame's left side but not cross it.
    EXPECT_GE(plane->getPosition().x - plane->getContentSize().width * shopItem::kPlaneScale / 2, 0);
  }
}

// What the state button of a row shows and does, by the row's state.
TEST_F(ShopScreen, TheStateButtonFollowsThePlanesState) {
  // `routes` also steers the checks: a case with routes must show the lock after the tap, and it
  // waits for as many requests as are listed.
  struct Case {
    int status;
    std::string picture;
    std::vector<std::string> routes;  // requests it sends
    bool opensDialog;
    bool closesShop;
  };
  const std::vector<Case> cases = {
      {Status::kShopNoGet, "Shop/btn_buy.png", {}, true, false},
      {Status::kShopHaveGet, "Shop/btn_use.png", {"/kwo/shop_buy"}, false, false},
      {Status::kShopHaveUse, "Shop/btn_using.png", {}, false, false},
      {Status::kSignGet, "Sign/btn_get.png", {"/kwo/sign_list"}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("state " + std::to_string(c.status));
    // Shop id 3 has the case's state; the answers leave the list as it is.
    json shops = newPlayerShops();
    // Entry 2 is shop id 3, the row tapped below.
    shops[2] = c.status;
    auto layer = openShop(shops);
    ASSERT_TRUE(layer);
    auto row = layer->getItem(3);
    ASSERT_EQ(row->getStateButton()->dumpPicture(), c.picture);
    // Taken after openShop, so the shop list request made there is not counted among those of the
    // tap.
    const auto before = server.seen().size();
    const auto events = eventMark();
    const auto sounds = soundMark();
    tapOn(*row->getStateButton());
    EXPECT_EQ(effectsSince(sounds), std::vector<std::string>{AppRes::BG_ADD_POWER});
    // The shop closes at once, before any answer.
    EXPECT_EQ(shop() == nullptr, c.closesShop);
    EXPECT_EQ(purchaseDialog() != nullptr, c.opensDialog);
    EXPECT_EQ(lockShown(), !c.routes.empty());
    // Waits once per expected request. A case without routes waits for nothing and goes straight
    // on to the frame below.
    for (std::size_t i = 0; i < c.routes.size(); ++i) awaitHttp();
    game->step();
    std::vector<std::string> routes;
    auto seen = requests();
    for (auto i = before; i < seen.size(); ++i) routes.push_back(seen[i].first);
    EXPECT_EQ(routes, c.routes);
    // Putting an owned plane to use goes over the same route as buying one, with the same payload.
    if (c.status == Status::kShopHaveGet) {
      EXPECT_EQ(seen.back().second, (json{{"shopItemId", 3}}));
    }
    auto opened = eventsSince(events, AppEvent::NTF_OPEN_SHOPCONFIG_LAYER);
    if (c.opensDialog) {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0], (json{{"className", "shopItem"},
                                 {"clickIcon", false},
                                 {"showBuy", true},
                                 {"airPlaneStatus", c.status},
                                 {"shopid", 3}}));
      EXPECT_TRUE(purchaseDialog()->getBuyButton());
    } else {
      EXPECT_TRUE(opened.empty());
    }
    // One game serves all the cases, and most of them expect no dialog. The mediator is therefore
    // taken down by hand before the next shop is opened.
    mediator()->onRemove();
  }
}

// A status without a picture still yields a row, only with no state button, so code that takes the
// button from a row has to allow for null.
TEST_F(ShopScreen, AStateWithoutAPictureHasNoButton) {
  auto row = shopItem::create(3, 5);
  EXPECT_EQ(row->getStateButton(), nullptr);
}

// A plane waiting to be collected from sign-in counts as not owned, so its dialog has the buy
// button too. The event is the same one the state button sends, but with `clickIcon` true, and
// `showBuy` depends on the state.
TEST_F(ShopScreen, ThePlanePictureOpensItsFiguresWithABuyButtonUnlessThePlaneIsOwned) {
  const std::vector<std::pair<int, bool>> cases = {{Status::kShopNoGet, true},
                                                   {Status::kSignGet, true},
                                                   {Status::kShopHaveGet, false},
                                                   {Status::kShopHaveUse, false}};
  for (const auto& [status, showBuy] : cases) {
    SCOPED_TRACE(status);
    json shops = newPlayerShops();
    // Entry 3 is shop id 4.
    shops[3] = status;
    auto layer = openShop(shops);
    const auto events = eventMark();
    const auto sounds = soundMark();
    tapOn(*layer->getItem(4)->getPlaneButton());
    EXPECT_EQ(effectsSince(sounds).front(), AppRes::BG_ADD_POWER);
    auto opened = eventsSince(events, AppEvent::NTF_OPEN_SHOPCONFIG_LAYER);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (json{{"className", "shopItem"},
                               {"clickIcon", true},
                               {"showBuy", showBuy},
                               {"airPlaneStatus", status},
                               {"shopid", 4}}));
    auto dialog = purchaseDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getShopId(), 4);
    EXPECT_EQ(dialog->getBuyButton() != nullptr, showBuy);
    // Added after the shop to the same band, so it draws above it.
    auto& band = appView->getBand(GameConfig::appViewItemProperty::kDialogGround)->getChildren();
    // Children that draw at the same level do so in the order they were added, so the last one in
    // the list is on top.
    EXPECT_EQ(band.back(), dialog);
    mediator()->onRemove();
  }
}

TEST_F(ShopScreen, ANewShopsBlockRebuildsAnOpenShopBackAtItsTop) {
  auto first = openShop(newPlayerShops());
  auto list = first->getScrollView();
  // Scrolls to the far end first, so that the new shop's place at the top cannot simply be the old
  // position carried over. The check that follows makes sure the list really moved.
  list->setContentOffset(list->maxContainerOffset());
  ASSERT_NE(list->getContentOffset(), list->minContainerOffset());

  json after = newPlayerShops();
  // The plane in use passes from 1 to 3. Row 1 must then offer "use" and row 3 show "using", which
  // proves that the rows were built from the new block.
  after[0] = Status::kShopHaveGet;
  after[2] = Status::kShopHaveUse;
  auto second = openShop(after);
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(first->getParent(), nullptr) << "the old shop is taken off the screen";
  EXPECT_EQ(second->getItem(3)->getStateButton()->dumpPicture(), "Shop/btn_using.png");
  EXPECT_EQ(second->getItem(1)->getStateButton()->dumpPicture(), "Shop/btn_use.png");
  EXPECT_EQ(second->getScrollView()->getContentOffset(), second->getScrollView()->minContainerOffset());
  int shops = 0;
  for (auto& child : appView->getBand(GameConfig::appViewItemProperty::kDialogGround)->getChildren())
    shops += std::dynamic_pointer_cast<shopLayer>(child) != nullptr;
  EXPECT_EQ(shops, 1);
}

// The panel is centred vertically, so the strip below it is half of what the panel leaves of the
// visible height. List rows scrolled out of view can lie under that strip, where a touch must not
// reach them.
TEST_F(ShopScreen, ATouchInTheStripBelowThePanelReachesNoRow) {
  auto layer = openShop(newPlayerShops());
  const engine::Rect strip = layer->getTouchGuard();
  EXPECT_FLOAT_EQ(strip.size.width, 750);
  EXPECT_FLOAT_EQ(strip.size.height,
                  (game->director().getVisibleSize().height - layer->getPanel()->getContentSize().height) / 2);
  // Scroll so that row 8's buy button, out of view below the list, lies beneath the strip.
  auto list = layer->getScrollView();
  auto button = layer->getItem(8)->getStateButton();
  const float buttonY = centreOf(*button).y;
  const float target = strip.size.height / 2;
  // Changing the offset moves all rows by the same amount. With the button at y -300 and a target
  // of 60, the offset grows by 360 and the button lands at 60.
  list->setContentOffset({0, list->getContentOffset().y + (target - buttonY)});
  // Read again because the scroll has moved the button. Without the check below, a button outside
  // the strip would make the rest of the test prove nothing.
  const Vec2 under = centreOf(*button);
  ASSERT_TRUE(strip.contains(under));

  const auto events = eventMark();
  const float offset = list->getContentOffset().y;
  game->tap(under.x, under.y);
  drag(under, {under.x, under.y + 400}, 6);
  // Half a second of frames, so that a glide set off by the drag would have changed the offset by
  // now.
  game->step(30);
  EXPECT_TRUE(eventsSince(events, AppEvent::NTF_OPEN_SHOPCONFIG_LAYER).empty());
  EXPECT_FLOAT_EQ(list->getContentOffset().y, offset) << "a drag that begins in the strip does not scroll";
  EXPECT_EQ(purchaseDialog(), nullptr);
}

TEST_F(ShopScreen, ADragThatBeginsOnAButtonScrollsAndATapPressesIt) {
  auto layer = openShop(newPlayerShops());
  auto list = layer->getScrollView();
  auto button = layer->getItem(4)->getStateButton();
  // This mark covers both halves of the test: the single event expected at the end must come from
  // the tap, so the drag may not have added one.
  const auto events = eventMark();
  const float top = list->getContentOffset().y;
  drag(centreOf(*button), centreOf(*button) + Vec2{0, 300}, 10);
  EXPECT_GT(list->getContentOffset().y, top);
  // Two seconds let the list come to rest. The row positions read below would otherwise be out of
  // date by the time of the tap.
  game->step(120);
  EXPECT_TRUE(eventsSince(events, AppEvent::NTF_OPEN_SHOPCONFIG_LAYER).empty());
  EXPECT_EQ(purchaseDialog(), nullptr);

  // Now tap the buy button of a row the list shows.
  int shown = 0;
  // Takes the first row whose button is in view. Rows 1 and 2 are passed over, since neither is
  // for sale in a new player's shop. If no row is found `shown` stays 0, and the check after the
  // loop stops the test before getItem(0) is used.
  for (int id = 3; id <= 11 && !shown; ++id)
    if (list->isInsideView(centreOf(*layer->getItem(id)->getStateButton()))) shown = id;
  ASSERT_NE(shown, 0);
  tapOn(*layer->getItem(shown)->getStateButton());
  ASSERT_EQ(eventsSince(events, AppEvent::NTF_OPEN_SHOPCONFIG_LAYER).size(), 1u);
  EXPECT_EQ(purchaseDialog()->getShopId(), shown);
}

TEST_F(ShopScreen, AFlungListGlidesToItsBottomAndStopsThere) {
  auto layer = openShop(newPlayerShops());
  auto list = layer->getScrollView();
  const Vec2 from = centreOf(*list) - Vec2{0, 300};
  // 600 units in 4 steps is 150 a step, fast enough for the list to keep moving after the release.
  // The 600 frames that follow are 10 seconds, by which time it must have stopped exactly at its
  // limit and not beyond it.
  drag(from, from + Vec2{0, 600}, 4);
  EXPECT_TRUE(list->isGliding());
  game->step(600);
  EXPECT_FALSE(list->isGliding());
  EXPECT_EQ(list->getContentOffset(), list->maxContainerOffset());
  EXPECT_TRUE(list->isInsideView(centreOf(*layer->getItem(11))));
}

TEST_F(ShopScreen, TheCloseButtonClosesTheShopAndTheShopSurvivesASceneChange) {
  auto layer = openShop(newPlayerShops());
  appModel->getGameInfoModel()->setCurrSceneType(GameConfig::sceneConfig::kSceneGuide);
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CHANGE_SCENE);
  // Six frames are 0.1 s, longer than the 50 ms a scene change takes to happen, so the shop is
  // checked after the switch.
  game->step(6);
  ASSERT_EQ(shop(), layer);

  const auto events = eventMark();
  const auto sounds = soundMark();
  tapOn(*layer->getCloseButton());
  EXPECT_EQ(effectsSince(sounds), std::vector<std::string>{AppRes::BG_ADD_POWER});
  EXPECT_EQ(eventsSince(events, AppEvent::NTF_CLOSE_SHOPLAYER).size(), 1u);
  EXPECT_EQ(shop(), nullptr);
  EXPECT_EQ(layer->getParent(), nullptr);
}

// A listener under the shop counts the touches that get through. The first tap is made before the
// shop opens and must be counted, which proves that the listener works; the count must then stay
// at 1.
TEST_F(ShopScreen, TheShopClaimsEveryTouchSoNothingBeneathReacts) {
  int beneath = 0;
  auto below = engine::Node::create();
  below->setContentSize({750, 1334});
  appView->addTo(GameConfig::appViewItemProperty::kBackGround, below);
  auto listener = engine::EventListenerTouchOneByOne::create();
  // The comma expression raises the counter first and then returns true, which claims the touch.
  listener->onTouchBegan = [&](engine::Touch&) { return ++beneath, true; };
  game->director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, below);
  game->tap(375, 1300);
  ASSERT_EQ(beneath, 1);
  openShop(newPlayerShops());
  // The points lie near the top, near the bottom, in the middle and at the left edge, so areas
  // beside the panel are tried as well as the panel itself.
  for (Vec2 p : {Vec2{375, 1300}, Vec2{375, 80}, Vec2{375, 600}, Vec2{20, 600}}) game->tap(p.x, p.y);
  EXPECT_EQ(beneath, 1);
}

}  // namespace
