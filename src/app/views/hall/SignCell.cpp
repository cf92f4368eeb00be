#include "app/views/hall/SignCell.h"

#include <nlohmann/json.hpp>
#include <string>

#include "app/Globals.h"
#include "app/core/AppRes.h"
#include "app/core/AppUtil.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/SignModel.h"
#include "app/views/common/DialogParts.h"
#include "app/views/common/NumGroup.h"
#include "config/Item.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

namespace {
// The cell's layout, in the cell picture's units: a star day's star (its height a share of the
// cell's) over its count, or a plane day's plane, turned and shrunk, up and right of the middle.
constexpr float kStarHeight = 0.68f;
constexpr float kCountBottom = 42;
constexpr float kPlaneRotation = 30;
constexpr float kPlaneScale = 0.5f;
constexpr engine::Vec2 kPlaneOffset{25, 30};
// Planes 2 and 7 are drawn wider to the right: a little further left, they look centred.
constexpr float kWidePlaneNudge = -5;
// The flame's pulse: it shrinks by this factor each step down to its floor, then grows back.
constexpr float kPulseShrink = 0.9f;
constexpr float kPulseGrow = 1.1f;
constexpr float kPulseFloor = 0.9f;
constexpr float kPulseCeiling = 1.0f;

// Where the flame hangs from, in the plane picture's own units: most planes' tails are at 40.
float flameHeightFor(int plane) {
  if (plane == 1) return 60;
  if (plane == 3) return 20;
  return 40;
}
}  // namespace

std::shared_ptr<SignCell> SignCell::create(int day, int propType, int propNum) {
  auto cell = std::make_shared<SignCell>();
  cell->build(day, propType, propNum);
  return cell;
}

void SignCell::build(int day, int type, int num) {
  currDayTag = day;
  propType = type;
  propNum = num;

  bg = AppUtil::getClickGrayButton("Sign/frame_wupin.png");
  const engine::Size size = bg->getContentSize();
  setContentSize(size);
  setAnchorPoint({0.5f, 0.5f});
  bg->setPosition(size.width / 2, size.height / 2);
  // Only the day number is captured, so the callback holds no pointer to the cell.
  bg->setCallback([day](engine::MenuItem&) {
    sendButtonClick(AppRes::BG_ADD_POWER, {{"className", "SignCell"}, {"action", "getReward"}, {"currDay", day}});
  });
  menu_ = engine::Menu::create({bg});
  addChild(menu_);

  if (propType == kStarItemId)
    addStarReward();
  else
    addPlaneReward();
}

void SignCell::addStarReward() {
  const engine::Size size = getContentSize();
  auto star = engine::Sprite::create("Shop/icon_star.png");
  star->setPosition(size.width / 2, size.height * kStarHeight);
  addChild(star);
  auto count = NumGroup::create(propNum, "Hall/num1/");
  count->setAnchorPoint({0.5f, 0});
  count->setPosition(size.width / 2, kCountBottom);
  addChild(count);
}

void SignCell::addPlaneReward() {
  const engine::Size size = getContentSize();
  plane_ = engine::Sprite::create("Shop/role_plane" + std::to_string(propType) + ".png");
  plane_->setRotation(kPlaneRotation);
  plane_->setScale(kPlaneScale);
  const float nudge = (propType == 2 || propType == 7) ? kWidePlaneNudge : 0.0f;
  plane_->setPosition(size.width / 2 + kPlaneOffset.x + nudge, size.height / 2 + kPlaneOffset.y);
  addChild(plane_);

  lightFlame();
  schedule([this](float) { advanceFlame(); }, "flameCycle", kFlameSeconds);
  schedule([this](float) { pulseFlame(); }, "flamePulse", kPulseSeconds);
}

// Replaces the flame with the picture numbered currSpeedProcess. As the plane's child it takes on
// the plane's rotation of 30 and scale of 0.5, so its position is in the picture's own units. The
// new sprite starts at full height, while flameShrinking_ carries over.
void SignCell::lightFlame() {
  if (speedEffect) speedEffect->removeFromParent();
  speedEffect = engine::Sprite::create("Air/battle/effect_" + std::to_string(currSpeedProcess) + ".png");
  speedEffect->setAnchorPoint({0.5f, 1});
  speedEffect->setPosition(plane_->getContentSize().width / 2, flameHeightFor(propType));
  // Behind the plane, so the flame seems to come out of its tail.
  plane_->addChild(speedEffect, -1);
}

void SignCell::advanceFlame() {
  // Steps 1, 2, 3, 4, 5 and back to 1: 5 % 5 + 1 is 1, so 0 never comes up as a picture number.
  currSpeedProcess = currSpeedProcess % kFlamePictures + 1;
  lightFlame();
}

void SignCell::pulseFlame() {
  float scale = speedEffect->getScaleY();
  if (flameShrinking_) {
    scale *= kPulseShrink;
    if (scale < kPulseFloor) flameShrinking_ = false;
  } else {
    scale *= kPulseGrow;
    if (scale > kPulseCeiling) flameShrinking_ = true;
  }
  speedEffect->setScaleY(scale);
}

void SignCell::updateSignCellStatus(int state) {
  if (dayShade) dayShade->removeFromParent();
  if (dayLabel) dayLabel->removeFromParent();
  // A day that isn't taken gets no new shade, so the pointer must be cleared here; dayLabel is
  // always set again below.
  dayShade = nullptr;

  const engine::Size size = getContentSize();
  const bool taken = state == GameConfig::giftGetStatus::kGiftHaveGet;
  bg->setEnabled(!taken);
  if (taken) {
    auto shade = engine::Sprite::create("Sign/frame_mengban.png");
    shade->setPosition(size.width / 2, size.height / 2);
    auto mark = engine::Sprite::create("Sign/icon_get.png");
    const engine::Size shadeSize = shade->getContentSize();
    mark->setPosition(shadeSize.width / 2, shadeSize.height / 2);
    shade->addChild(mark);
    addChild(shade);
    dayShade = shade;
  }

  const auto* sign = appModel->getSignModel();
  // Once all rewards are used up no label is highlighted, even if the day number still matches.
  const bool today = !sign->getHaveGetAllSignReward() && currDayTag == sign->getCurrSignDay();
  dayLabel = engine::Sprite::create("Sign/txt_" + std::to_string(currDayTag) + (today ? "_2" : "_1") + ".png");
  dayLabel->setAnchorPoint({0.5f, 1});
  dayLabel->setPosition(size.width / 2, 0);
  addChild(dayLabel);
}
