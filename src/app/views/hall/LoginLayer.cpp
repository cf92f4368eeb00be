/*
 * Builds the main menu and ties its buttons to stored flags, events and network requests. build
 * sets the fit and the content size before the add steps read them; addBackground then makes
 * content_ and addButtons makes menu_, which later steps add to, so the order matters. The
 * calendar button's shake follows the sign model: it is set once while building and again on each
 * change event heard between onEnter and onExit. The two switches replace their own button after
 * each tap.
 */
#include "app/views/hall/LoginLayer.h"

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/AppRes.h"
#include "app/core/AppUtil.h"
#include "app/core/GameConfig.h"
#include "app/core/MusicUtil.h"
#include "app/core/WindowUtil.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/SignModel.h"
#include "app/net/netGetSignStatus.h"
#include "app/net/netRankUserInfo.h"
#include "app/net/netShopList.h"
#include "app/platform/GameAnalytics.h"
#include "app/views/common/NumGroup.h"
#include "app/views/hall/NavigateInfo.h"
#include "engine/app/Director.h"
#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Accelerometer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

// A music or vibration switch: its pictures, its stored flag and its place from the right edge.
struct LoginLayer::Switch {
  const char* onPicture;
  const char* offPicture;
  // Member pointers let one addSwitch serve both flags: it reads through isOn and writes the
  // opposite through setOn.
  bool (GameInfoModel::*isOn)() const;
  void (GameInfoModel::*setOn)(bool);
  float fromRight;
  const char* name;
};

namespace {
// The menu's layout in design units; the distances scale with the window's fit, the heights as
// shares are of the screen's height.
constexpr float kTopMargin = 60;
constexpr float kBottomRow = 130;
constexpr float kSideMargin = 110;
constexpr float kHeaderInset = 20;  // the player's header from the top-left corner
constexpr float kTitleHeight = 0.75f;
constexpr float kStartHeight = 0.52f;
// The calendar's button at the right, and the best score's caption and digits, below the start.
constexpr float kSignBelowStart = 150;
constexpr float kBestBelowStart = 110;
constexpr float kBestDigitsBelowCaption = 65;
// The sound and vibration switches' centres from the right edge.
constexpr float kMusicFromRight = 170;
constexpr float kVibrationFromRight = 60;
// The sky behind the menu, and the cloud that drifts down it.
constexpr int kBackgroundZ = -10;
constexpr int kCloudZ = -9;
// While a day waits to be claimed, the calendar's button shakes and then swells to this scale.
constexpr float kSignPulseScale = 1.2f;

void playEffect(const char* sound) { musicUtil->playEffectMusic(sound); }

// Stores the guide as the current scene type before the change event goes out, so that whoever
// handles the event can already read where to go.
void startRun() {
  playEffect(AppRes::BG_LOGIN_MUSIC);
  musicUtil->enableDeviceVibrate(LoginLayer::kStartVibrationMs);
  GameAnalytics::addProgressionEvent("start", "game");
  appModel->getGameInfoModel()->setCurrSceneType(GameConfig::sceneConfig::kSceneGuide);
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CHANGE_SCENE);
}
}  // namespace

std::shared_ptr<LoginLayer> LoginLayer::create() {
  auto layer = std::make_shared<LoginLayer>();
  layer->build();
  return layer;
}

void LoginLayer::build() {
  // The menu ignores tilt, but switching the device's sensor on here has it ready for the run.
  engine::Accelerometer::setEnabled(true);
  fit_ = windowUtil->getWindowScaleFit();
  const auto size = engine::Director::get()->getVisibleSize();
  setContentSize(size);
  addBackground();
  addButtons();
  addBestScore();
  startCloud();
  navigateInfo_ = NavigateInfo::create();
  navigateInfo_->setAnchorPoint({0, 1});
  navigateInfo_->setScale(fit_);
  // The inset is not multiplied by fit_: with the anchor in the top-left corner, the header scales
  // away from that corner and stays 20 from both edges.
  navigateInfo_->setPosition(kHeaderInset, size.height - kHeaderInset);
  content_->addChild(navigateInfo_);
}

void LoginLayer::addBackground() {
  const auto size = getContentSize();
  auto background = engine::Sprite::create("Hall/main_bg1.png");
  background->setAnchorPoint({0, 0});
  const auto picture = background->getContentSize();
  // A picture without a size would cause a division by zero here, so it keeps its own scale. The
  // two axes scale separately: the sky fills the screen even if its proportions change.
  if (picture.width > 0 && picture.height > 0) {
    background->setScaleX(size.width / picture.width);
    background->setScaleY(size.height / picture.height);
  }
  addChild(background, kBackgroundZ);

  // Title, ground, buttons, best score and header go into content_; the sky and the cloud are
  // added to the layer itself, with negative z, and so stay behind it.
  content_ = engine::Node::create();
  content_->setContentSize(size);
  addChild(content_);

  auto title = engine::Sprite::create("Hall/bg_title.png");
  title->setScale(fit_);
  title->setPosition(size.width / 2, size.height * kTitleHeight);
  content_->addChild(title);

  auto ground = engine::Sprite::create("Hall/main_bg2.png");
  ground->setAnchorPoint({0.5f, 0});
  ground->setPosition(size.width / 2, 0);
  content_->addChild(ground);
}

std::shared_ptr<engine::MenuItemSprite> LoginLayer::addButton(const char* picture, float x, float y) {
  auto button = AppUtil::getClickGrayButton(picture);
  button->setScale(fit_);
  button->setPosition(x, y);
  menu_->addItem(button);
  return button;
}

void LoginLayer::addButtons() {
  const auto size = getContentSize();
  menu_ = engine::Menu::create();
  content_->addChild(menu_);

  // Static because the callbacks made in addSwitch keep a reference to these objects long after
  // this call has returned.
  static const Switch kMusic{"Maingame/btn_sound.png",
                             "Maingame/btn_nosound.png",
                             &GameInfoModel::getCurrMusicIsOn,
                             &GameInfoModel::setCurrMusicIsOn,
                             kMusicFromRight,
                             "music"};
  static const Switch kVibration{
      "Maingame/btn_shock.png",           "Maingame/btn_noshock.png", &GameInfoModel::getCurrVibrateIsOn,
      &GameInfoModel::setCurrVibrateIsOn, kVibrationFromRight,        "vibration"};
  addSwitch(kMusic);
  addSwitch(kVibration);

  addButton("Login/btn_start.png", size.width / 2, size.height * kStartHeight)->setCallback([](engine::MenuItem&) {
    startRun();
  });

  auto sign =
      addButton("Hall/icon_qiandao.png", size.width - kSideMargin, size.height * kStartHeight - kSignBelowStart * fit_);
  sign->setCallback([](engine::MenuItem&) {
    playEffect(AppRes::BG_ADD_POWER);
    netGetSignStatus::getSignStatus();
  });
  // The shake turns and pulses the picture inside the button, so the button keeps its own scale.
  for (const auto& image : {sign->getNormalImage(), sign->getSelectedImage()}) {
    // With a centred anchor, the picture's position has to be the button's middle for it to stay
    // where it was.
    image->setAnchorPoint({0.5f, 0.5f});
    image->setPosition(sign->getContentSize().width / 2, sign->getContentSize().height / 2);
  }
  // Set before the call below, which reads the button through this member.
  signButton_ = sign;
  updateSignShake();

  addButton("Maingame/btn_shop.png", kSideMargin, kBottomRow)->setCallback([](engine::MenuItem&) {
    playEffect(AppRes::BG_ADD_POWER);
    netShopList::shopGetList();
  });
  addButton("Hall/btn_rank.png", size.width / 2, kBottomRow)->setCallback([](engine::MenuItem&) {
    netRankUserInfo::rankUserInfoRequest(GameConfig::rankTag::kRankScore);
  });
  addButton("Maingame/btn_task.png", size.width - kSideMargin, kBottomRow)->setCallback([](engine::MenuItem&) {
    playEffect(AppRes::BG_ADD_POWER);
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_OPEN_TASKLAYER);
  });
}

void LoginLayer::updateSignShake() {
  const bool open = appModel->getSignModel()->isSignOpen();
  // An event that brings no change ends here, so a running shake is not started a second time.
  // signShaky state begins as false, so a menu built with no day open leaves the picture alone.
  if (open == signShaking_) return;
  signShaking_ = open;
  const auto& image = signButton_->getNormalImage();
  if (open) {
    AppUtil::doShakeAnimation(image, kSignPulseScale);
    return;
  }
  // Stopping may catch the picture in mid-turn or mid-swell, so rotation and scale are put back by
  // hand. A scale of 1 is right because fit_ sits on the button, not on this picture.
  image->stopAllActions();
  image->setRotation(0);
  image->setScale(1);
}

void LoginLayer::onEnter() {
  engine::Layer::onEnter();
  // The layer owns the listener; a strong reference in its callback would form a cycle and keep
  // the layer alive.
  std::weak_ptr<Node> self = weak();
  signOpenListener_ =
      engine::EventListenerCustom::create(AppEvent::NTF_SIGN_OPEN_CHANGED, [self](engine::EventCustom&) {
        if (auto me = self.lock()) static_cast<LoginLayer&>(*me).updateSignShake();
      });
  eventDispatcher->addEventListenerWithFixedPriority(signOpenListener_, 1);
}

void LoginLayer::onExit() {
  // Without a dispatcher there is nothing to unregister from, but the listener is still dropped
  // below. Entering again makes a new one.
  if (signOpenListener_ && eventDispatcher) eventDispatcher->removeEventListener(signOpenListener_);
  signOpenListener_ = nullptr;
  engine::Layer::onExit();
}

void LoginLayer::addSwitch(const Switch& kind) {
  GameInfoModel& model = *appModel->getGameInfoModel();
  const auto size = getContentSize();
  // The picture is chosen from the stored flag only here, which is why a tap makes a new button.
  // On a screen 720 wide at fit 1, the music switch sits at x 720 - 170 = 550.
  auto button = addButton((model.*kind.isOn)() ? kind.onPicture : kind.offPicture, size.width - kind.fromRight * fit_,
                          size.height - kTopMargin * fit_);
  button->setName(kind.name);
  std::weak_ptr<Node> self = weak();
  // kind is captured by reference, so whatever is passed to addSwitch must outlive the button. A
  // local Switch would leave the reference dangling.
  button->setCallback([self, &kind](engine::MenuItem& pressed) {
    auto layer = self.lock();
    if (!layer) return;
    GameInfoModel& m = *appModel->getGameInfoModel();
    (m.*kind.setOn)(!(m.*kind.isOn)());
    // The old button goes once its own callback has returned.
    auto old = pressed.self();
    old->removeFromParent();
    // The flag has already flipped, so the new button picks the other picture.
    static_cast<LoginLayer&>(*layer).addSwitch(kind);
  });
}

void LoginLayer::addBestScore() {
  const auto size = getContentSize();
  // On a screen 1000 high at fit 1, the caption lies at 520 - 110 = 410 and the digits at 410 - 65
  // = 345.
  const float y = size.height * kStartHeight - kBestBelowStart * fit_;
  auto caption = engine::Sprite::create("Fail/txt_best.png");
  caption->setScale(fit_);
  caption->setPosition(size.width / 2, y);
  content_->addChild(caption);
  auto best = NumGroup::create(appModel->getGameInfoModel()->getBestGameScore(), "Fail/num2/");
  best->setAnchorPoint({0.5f, 0.5f});
  best->setScale(fit_);
  best->setPosition(size.width / 2, y - kBestDigitsBelowCaption * fit_);
  content_->addChild(best);
}

void LoginLayer::startCloud() {
  const auto size = getContentSize();
  auto cloud = engine::Sprite::create("Hall/bg_2.png");
  // Anchored at its bottom edge and placed at the screen's full height, the cloud starts just out
  // of sight above the top.
  cloud->setAnchorPoint({0.5f, 0});
  const engine::Vec2 start{size.width / 2, size.height};
  cloud->setPosition(start);
  addChild(cloud, kCloudZ);
  std::weak_ptr<Node> weakCloud = cloud->weak();
  // The path is the screen's height plus the cloud's own, so the cloud has wholly left the screen
  // before it jumps back. With a screen 1000 high and a cloud 400 high, it goes from y 1000 to
  // -400 in 3 seconds.
  cloud->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::MoveBy::create(kCloudSeconds, {0, -(size.height + cloud->getContentSize().height)}),
       engine::CallFunc::create([weakCloud, start] {
         // A strong reference here would let the endless action keep its own cloud alive.
         if (auto c = weakCloud.lock()) c->setPosition(start);
       })})));
}
