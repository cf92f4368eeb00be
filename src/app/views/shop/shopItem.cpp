/*
 * Assembles one shop row and turns presses on it into events or requests. build() sizes the row
 * from its frame, places the two buttons, fits the price or day label into the room they leave and
 * puts the aura at the plane's position. Later steps read planeButton_ and stateButton_, so the
 * order inside build() matters, and either button may be absent. Presses act on the status given
 * to create().
 */
#include "app/views/shop/shopItem.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/AppRes.h"
#include "app/core/AppUtil.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "app/core/MusicUtil.h"
#include "app/net/netGetSignStatus.h"
#include "app/net/netShopBuy.h"
#include "app/views/common/FitWidth.h"
#include "app/views/common/NumGroup.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

namespace {
using Status = GameConfig::shopAirStatus;

struct Aura {
  int frames;
  float scale;
  engine::Vec2 anchor;
};

// The top planes' auras in the shop, by shop id.
const Aura* auraOf(int shopId) {
  // Index 0 is shop id 8, so the four entries serve ids 8 to 11: id 10 takes the third, with 64
  // frames, and id 12 gets null. An added entry widens the range by itself, as the bound comes
  // from the table's size.
  static const Aura table[] = {
      {16, 1.5f, {0.5f, 0.5f}},
      {16, 1.0f, {0.5f, 0.5f}},
      {64, 1.5f, {0.5f, 0.5f}},
      {32, 1.0f, {0.5f, 0.75f}},
  };
  constexpr int kFirst = 8;
  if (shopId < kFirst || shopId >= kFirst + static_cast<int>(std::size(table))) return nullptr;
  return &table[shopId - kFirst];
}

constexpr float kAuraSide = 150;
constexpr float kPriceGap = 4;
// The price keeps this far from either button.
constexpr float kPriceMargin = 8;

std::shared_ptr<engine::Sprite> centredLeft(const std::string& path, float x, float centreY) {
  auto s = engine::Sprite::create(path);
  s->setAnchorPoint({0, 0.5f});
  s->setPosition(x, centreY);
  return s;
}
}  // namespace

std::shared_ptr<shopItem> shopItem::create(int shopId, int shopStatus) {
  auto row = std::make_shared<shopItem>();
  row->shopId = shopId;
  row->shopStatus = shopStatus;
  row->itemId = extraConfig->ShopConfig().get(shopId).item_id;
  row->build();
  return row;
}

void shopItem::build() {
  auto frame = engine::Sprite::create("Shop/frame_num.png");
  frame->setAnchorPoint({0, 0});
  addChild(frame);
  setContentSize(frame->getContentSize());
  const float centreY = getContentSize().height / 2;
  addPlaneButton(centreY);
  addStateButton(centreY);
  addPrice(centreY);
  // One menu for both buttons, so a drag that begins on either scrolls the list instead.
  auto menu = engine::Menu::create();
  if (planeButton_) menu->addItem(planeButton_);
  if (stateButton_) menu->addItem(stateButton_);
  addChild(menu);
  addAura();
}

std::pair<float, float> shopItem::spanBetweenButtons() const {
  float left = 0, right = getContentSize().width;
  // The plane is drawn scaled, so its half width is scaled too: a picture 200 wide centred at x 79
  // gives a left limit of 79 + 200 * 0.65 / 2 = 144. Where a button is absent, the row's own edge
  // is the limit.
  if (planeButton_) left = planeButton_->getPosition().x + planeButton_->getContentSize().width * kPlaneScale / 2;
  if (stateButton_) right = stateButton_->getPosition().x - stateButton_->getContentSize().width / 2;
  return {left, right};
}

void shopItem::addPrice(float centreY) {
  const auto [left, right] = spanBetweenButtons();
  const float middle = (left + right) / 2;
  const int sign = extraConfig->ShopConfig().get(shopId).sign;
  // A row with a sign-in day shows that day in place of a price: day 3 uses "Sign/txt_3_2.png"
  // while the status is kSignGet and "Sign/txt_3_1.png" otherwise.
  if (sign != 0) {
    const char* variant = shopStatus == Status::kSignGet ? "_2.png" : "_1.png";
    auto day = engine::Sprite::create("Sign/txt_" + std::to_string(sign) + variant);
    day->setPosition(middle, centreY);
    addChild(day);
    return;
  }
  auto group = engine::Node::create();
  // The pieces are laid out from x 0 with their middles on y 0, so a group of zero height sits
  // centred on the row's middle line.
  auto star = centredLeft("Shop/icon_star.png", 0, 0);
  auto times = centredLeft("Shop/x.png", star->getContentSize().width + kPriceGap, 0);
  auto price = NumGroup::create(extraConfig->ShopConfig().get(shopId).price, "Shop/num1/");
  price->setAnchorPoint({0, 0.5f});
  price->setPosition(times->getPosition().x + times->getContentSize().width + kPriceGap, 0);
  const float width = price->getPosition().x + price->getContentSize().width;
  group->addChild(star);
  group->addChild(times);
  group->addChild(price);
  group->setContentSize({width, 0});
  group->setAnchorPoint({0.5f, 0});
  group->setPosition(middle, centreY);
  // With limits 144 and 400 the group may take 400 - 144 - 16 = 240.
  fitWidth(*group, right - left - 2 * kPriceMargin);
  addChild(group);
}

void shopItem::addPlaneButton(float centreY) {
  const std::string& res = extraConfig->ItemConfig().get(itemId).res;
  // An item whose res is "0" gets no picture button; planeButton_ stays null and the row has no
  // aura either.
  if (res == "0") return;
  planeButton_ = AppUtil::getClickNoGrayBtn("Shop/" + res + ".png");
  planeButton_->setScale(kPlaneScale);
  const float halfWidth = planeButton_->getContentSize().width * kPlaneScale / 2;
  planeButton_->setPosition(kStateButtonInset + halfWidth, centreY);
  // Captures a bare pointer: the row owns the button, and a shared one would make a cycle.
  planeButton_->setCallback([this](engine::MenuItem&) { onPlaneClicked(); });
}

void shopItem::addAura() {
  const Aura* aura = auraOf(shopId);
  if (!aura || !planeButton_) return;
  const std::string id = std::to_string(shopId);
  aura_ = engine::Sprite::create();
  aura_->setContentSize({kAuraSide, kAuraSide});
  // An anchor of 0.75 in y hangs the picture lower: of its 150 height, 112.5 lies below the
  // plane's position and 37.5 above.
  aura_->setAnchorPoint(aura->anchor);
  aura_->setScale(aura->scale);
  aura_->setPosition(planeButton_->getPosition());
  addChild(aura_);
  auto frames = AppUtil::getAnimationBySpriteFrame("Air/air_effect/effect_" + id + "/effect_" + id + "_%d.png", 1,
                                                   aura->frames, 0.05f);
  aura_->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
}

void shopItem::addStateButton(float centreY) {
  const std::string picture = AppUtil::getAirPlaneResByStatus(shopStatus);
  // A state without a picture has nothing to press.
  if (picture.empty()) return;
  stateButton_ = AppUtil::getClickGrayButton(picture);
  stateButton_->setPosition(getContentSize().width - kStateButtonInset - stateButton_->getContentSize().width / 2,
                            centreY);
  stateButton_->setCallback([this](engine::MenuItem&) { onStateClicked(); });
}

void shopItem::onPlaneClicked() const {
  musicUtil->playEffectMusic(AppRes::BG_ADD_POWER);
  const bool owned = shopStatus == Status::kShopHaveGet || shopStatus == Status::kShopHaveUse;
  openConfigDialog(true, !owned);
}

void shopItem::onStateClicked() const {
  musicUtil->playEffectMusic(AppRes::BG_ADD_POWER);
  // A plane in use only makes the sound. An owned one sends its request at once, without a dialog;
  // kSignGet asks for the sign status and closes the shop; the remaining states open the dialog
  // with the buy button.
  switch (shopStatus) {
    case Status::kShopHaveUse: return;
    case Status::kShopHaveGet: netShopBuy::shopBuyRequest(shopId); return;
    case Status::kSignGet:
      netGetSignStatus::getSignStatus();
      eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CLOSE_SHOPLAYER);
      return;
    default: openConfigDialog(false, true);
  }
}

void shopItem::openConfigDialog(bool clickIcon, bool showBuy) const {
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_OPEN_SHOPCONFIG_LAYER, {{"className", "shopItem"},
                                                                             {"clickIcon", clickIcon},
                                                                             {"airPlaneStatus", shopStatus},
                                                                             {"shopid", shopId},
                                                                             {"showBuy", showBuy}});
}
