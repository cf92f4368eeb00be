/*
 * Shows the prop that the next press will use and carries out that press. A press first announces
 * the use to listeners and then does the bookkeeping, which shortens the saved list in the game
 * info model. The bar keeps no list of its own: currPropType mirrors one entry and is set again
 * after each use. Its owner must set the type through setCurrBarPropType, because a new bar starts
 * empty and ignores presses.
 */
#include "app/views/game/GameRightPropBar.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/AppUtil.h"
#include "app/core/GameConfig.h"
#include "app/core/MusicUtil.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/AppView.h"
#include "app/views/common/CommonTip.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Menu.h"

using Prop = GameConfig::propType;

namespace {
const char* useSoundOf(int type) {
  switch (type) {
    case Prop::kPropSpeedUp: return "Music/speed_up.mp3";
    case Prop::kPropNoEnemy: return "Music/shield.wav";
    case Prop::kPropAdsorb: return "Music/magnet.mp3";
    // Other types give nullptr, which usePropHandle takes as "play nothing"; the vibration still
    // follows.
    default: return nullptr;
  }
}
}  // namespace

std::shared_ptr<GameRightPropBar> GameRightPropBar::create() {
  auto bar = std::make_shared<GameRightPropBar>();
  bar->init();
  return bar;
}

void GameRightPropBar::init() {
  currPropType = Prop::kPropUnKnown;
  usePropBtn = AppUtil::getClickGrayButton(kButtonPicture);
  engine::Size size = usePropBtn->getContentSize();
  setContentSize(size);
  usePropBtn->setAnchorPoint({0.5f, 0.5f});
  usePropBtn->setPosition(size.width / 2, size.height / 2);
  usePropBtn->setCallback([this](engine::MenuItem&) { onUsePropClick(); });
  auto menu = engine::Menu::create({usePropBtn});
  menu->setPosition(0, 0);
  addChild(menu);
}

void GameRightPropBar::setCurrBarPropType(int type) {
  // The type is stored even when it has no picture, so the bar can hold a usable prop without an
  // icon.
  currPropType = type;
  if (showPropSprite) showPropSprite->removeFromParent();
  showPropSprite = nullptr;
  std::string picture = AppUtil::getPropResByType(type);
  if (picture.empty()) return;
  showPropSprite = engine::Sprite::create(picture);
  engine::Size size = getContentSize();
  showPropSprite->setPosition(size.width / 2, size.height / 2);
  addChild(showPropSprite, 1);
}

void GameRightPropBar::onUsePropClick() {
  // The gift dash already runs at full speed: a speed-up waits on the bar for it to end.
  if (appModel->getGameInfoModel()->getIsLineReward() && currPropType == Prop::kPropSpeedUp) {
    appView->addTo(GameConfig::appViewItemProperty::kTipGround, CommonTip::create("自动加速中，请稍等..."));
    return;
  }
  if (currPropType == Prop::kPropUnKnown) return;
  auto keep = self();  // a listener may take the bar off the screen
  // Sent before the bookkeeping, while currPropType and the saved list still hold the prop being
  // used.
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_PROP_USE_SUCCUSS, {{"propType", currPropType}});
  usePropHandle();
}

void GameRightPropBar::usePropHandle() {
  if (const char* sound = useSoundOf(currPropType)) musicUtil->playEffectMusic(sound);
  musicUtil->enableDeviceVibrate(kVibrateMilliseconds);
  GameInfoModel* game = appModel->getGameInfoModel();
  // The removal must come before the list is read below. With saved props {A, B} the bar shows B;
  // B is removed and the bar moves on to A.
  game->deleteLastPropOfSaved();
  const auto& saved = game->getCurrSavedPropType();
  if (saved.empty()) {
    // Announced while the bar still shows the prop just used; a listener may take the bar away.
    auto keep = self();
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_GAME_PROP_USE_END);
    setCurrBarPropType(Prop::kPropUnKnown);
  } else {
    setCurrBarPropType(saved.back());
  }
}
