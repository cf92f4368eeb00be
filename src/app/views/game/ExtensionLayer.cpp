/*
 * Builds two toggle buttons from static Switch records, whose member pointers name the model's
 * getter and setter, so one code path serves both. Both buttons start hidden at the same spot and
 * rise by their own distance. A tap writes the model first and then picks the pictures from it, so
 * the buttons keep no on/off state of their own.
 */
#include "app/views/game/ExtensionLayer.h"

#include "app/Globals.h"
#include "app/core/AppUtil.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "engine/app/Director.h"
#include "engine/core/Action.h"
#include "engine/ui/Menu.h"

namespace {
constexpr float kDesignWidth = engine::Director::kDesignWidth;
constexpr float kDesignHeight = engine::Director::kDesignHeight;
GameInfoModel& gameInfo() { return *appModel->getGameInfoModel(); }
}  // namespace

const ExtensionLayer::Switch ExtensionLayer::kMusic = {
    "Maingame/btn_sound.png",         "Maingame/btn_nosound.png",      kMusicRise, 0.2f,
    &GameInfoModel::getCurrMusicIsOn, &GameInfoModel::setCurrMusicIsOn};
const ExtensionLayer::Switch ExtensionLayer::kVibrate = {
    "Maingame/btn_shock.png",           "Maingame/btn_noshock.png",        kVibrateRise, 0.3f,
    &GameInfoModel::getCurrVibrateIsOn, &GameInfoModel::setCurrVibrateIsOn};

std::shared_ptr<ExtensionLayer> ExtensionLayer::create() {
  auto layer = std::make_shared<ExtensionLayer>();
  layer->init();
  return layer;
}

void ExtensionLayer::init() {
  const auto size = engine::Director::get()->getVisibleSize();
  auto content = engine::Node::create();
  content->setContentSize({kDesignWidth, kDesignHeight});
  // Only the height is stretched: a visible height of 1.1 times kDesignHeight gives a vertical
  // scale of 1.1, and the positions below stay in design units.
  content->setScaleY(size.height / kDesignHeight);
  addChild(content);
  menu = engine::Menu::create();
  menu->setPosition(0, 0);
  content->addChild(menu);
  musicButton = addSwitch(kMusic);
  vibrateButton = addSwitch(kVibrate);
}

// The tap callback keeps a reference to `s`, so the record must outlive the button, as the static
// kMusic and kVibrate do.
std::shared_ptr<engine::MenuItemSprite> ExtensionLayer::addSwitch(const Switch& s) {
  auto button = std::make_shared<engine::MenuItemSprite>();
  showPictures(*button, s);
  button->setAnchorPoint({0.5f, 0});
  button->setPosition(kColumnX, kHiddenBottom);
  button->setVisible(false);
  // No sound: the switch itself is the feedback.
  button->setCallback([&s](engine::MenuItem& item) { toggle(static_cast<engine::MenuItemSprite&>(item), s); });
  // The rise is relative to kHiddenBottom: music ends at 61 + 154 = 215 and vibration at 61 + 258
  // = 319, the heights that toggle sets directly.
  button->runAction(
      engine::Sequence::create({engine::Show::create(), engine::MoveBy::create(s.riseSeconds, {0, s.rise})}));
  menu->addItem(button);
  return button;
}

void ExtensionLayer::toggle(engine::MenuItemSprite& button, const Switch& s) {
  auto& info = gameInfo();
  (info.*s.setOn)(!(info.*s.isOn)());
  showPictures(button, s);
  // A tap may come during the rise. Without the stop, the rest of the move would carry the button
  // past the final height set next.
  button.stopAllActions();
  button.setPosition(kColumnX, kHiddenBottom + s.rise);
  button.setVisible(true);
}

void ExtensionLayer::showPictures(engine::MenuItemSprite& button, const Switch& s) {
  AppUtil::setClickGrayPictures(button, (gameInfo().*s.isOn)() ? s.onPicture : s.offPicture);
}
