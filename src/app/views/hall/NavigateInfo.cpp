/*
 * Shows the player's face, nickname and gold, with a mark for a server out of reach. build adds
 * the fixed parts and measures the room for the gold, then calls both update methods for the first
 * time. Between onEnter and onExit two events call them again: one swaps the face, nickname and
 * gold for new nodes, the other only shows or hides the mark.
 */
#include "app/views/hall/NavigateInfo.h"

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/core/AppEvent.h"
#include "app/core/AppText.h"
#include "app/core/AppUtil.h"
#include "app/model/AppModel.h"
#include "app/model/UserInfoModel.h"
#include "app/views/common/FitWidth.h"
#include "app/views/common/Fonts.h"
#include "app/views/common/NumGroup.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr engine::Vec2 kFaceCentre{60, 60};
constexpr float kPlateLeft = 96;
constexpr float kPlateY = 34;
constexpr float kTextLeft = 136;
constexpr float kGoldLeft = kTextLeft + 40;
// The capsule's round right end, kept clear of the digits.
constexpr float kPlateEndInset = 16;
constexpr float kNicknameY = 92;
constexpr float kNicknameFontSize = 40;
constexpr float kStarInset = 24;  // from the capsule's left end
constexpr float kFaceScale = 0.5f;
// Beside the face ring's top right, clear of the nickname and the gold.
constexpr engine::Vec2 kOfflineMarkCentre{106, 106};
constexpr float kOfflineMarkScale = 0.7f;
// The capsule and its star behind the face ring and the digits; the offline mark over all.
constexpr int kPlateZ = -10;
constexpr int kOfflineMarkZ = 10;

// Takes the old child, if there is one, off the parent before adding the new one, so repeated
// updates don't pile up nodes. On the first call the slot is empty and the new child is just
// added.
template <class T>
void replaceChild(engine::Node& parent, std::shared_ptr<T>& slot, std::shared_ptr<T> next) {
  if (slot) slot->removeFromParent();
  slot = std::move(next);
  parent.addChild(slot);
}
}  // namespace

std::shared_ptr<NavigateInfo> NavigateInfo::create() {
  auto info = std::make_shared<NavigateInfo>();
  info->setContentSize({kWidth, kHeight});
  info->build();
  return info;
}

void NavigateInfo::build() {
  auto faceButton = AppUtil::getClickGrayButton("Hall/frame_touxiang.png");
  faceButton->setAnchorPoint({0.5f, 0.5f});
  faceButton->setPosition(kFaceCentre);
  faceButton->setCallback(
      [](engine::MenuItem&) { eventDispatcher->dispatchCustomEvent(AppEvent::NTF_OPEN_USERINFO_LAYER); });
  addChild(engine::Menu::create({faceButton}));

  auto plate = engine::Sprite::create("Hall/bg_gold_circle.png");
  plate->setAnchorPoint({0, 0.5f});
  plate->setPosition(kPlateLeft, kPlateY);
  addChild(plate, kPlateZ);
  // For a plate 300 wide this gives 96 + 300 - 16 - 176 = 204 units for the digits.
  goldRoom_ = kPlateLeft + plate->getContentSize().width - kPlateEndInset - kGoldLeft;
  auto star = engine::Sprite::create("Hall/bg_gold_star.png");
  star->setPosition(kPlateLeft + kStarInset + star->getContentSize().width / 2, kPlateY);
  addChild(star, kPlateZ);
  offlineMark_ = engine::Sprite::create("Hall/icon_offline.png");
  offlineMark_->setScale(kOfflineMarkScale);
  offlineMark_->setPosition(kOfflineMarkCentre);
  addChild(offlineMark_, kOfflineMarkZ);
  // Has to follow the line that sets goldRoom_, since the gold is fitted to that width.
  updateUserInfo();
  updateOfflineMark();
}

void NavigateInfo::updateOfflineMark() {
  // With no network manager the mark stays hidden.
  offlineMark_->setVisible(networkManager && !networkManager->isServerReachable());
}

void NavigateInfo::updateUserInfo() {
  const UserRecord& user = appModel->getUserInfoModel()->getUserInfo();
  auto face = engine::Sprite::create("Information/head_big/h" + std::to_string(user.faceId) + ".png");
  face->setScale(kFaceScale);
  face->setPosition(kFaceCentre);
  replaceChild(*this, face_, face);

  auto nickname =
      engine::Label::createWithSystemFont(appText::playerName(user.userName), kSystemFont, kNicknameFontSize);
  nickname->setAnchorPoint({0, 0.5f});
  nickname->setPosition(kTextLeft, kNicknameY);
  // The nickname may take what is left of the header: 380 - 136 = 244 units.
  fitWidth(*nickname, kWidth - kTextLeft);
  replaceChild(*this, nickname_, nickname);

  auto gold = NumGroup::create(user.coinNum, "Hall/num1/");
  gold->setAnchorPoint({0, 0.5f});
  gold->setPosition(kGoldLeft, kPlateY);
  fitWidth(*gold, goldRoom_);
  replaceChild(*this, gold_, gold);
}

void NavigateInfo::onEnter() {
  Node::onEnter();
  // This node owns both listeners, so their callbacks hold it weakly; a strong reference would
  // form a cycle.
  std::weak_ptr<Node> self = weak();
  listener_ = engine::EventListenerCustom::create(AppEvent::NTF_UPDATE_USERINFO, [self](engine::EventCustom&) {
    if (auto me = self.lock()) static_cast<NavigateInfo&>(*me).updateUserInfo();
  });
  eventDispatcher->addEventListenerWithFixedPriority(listener_, 1);
  reachListener_ =
      engine::EventListenerCustom::create(AppEvent::NTF_SERVER_REACHABLE_CHANGED, [self](engine::EventCustom&) {
        if (auto me = self.lock()) static_cast<NavigateInfo&>(*me).updateOfflineMark();
      });
  eventDispatcher->addEventListenerWithFixedPriority(reachListener_, 1);
  // Changes made while no listener was registered went unheard, so the mark is brought up to date
  // on entering.
  updateOfflineMark();
}

void NavigateInfo::onExit() {
  // Goes over the members' addresses so that the members themselves are cleared, not copies of
  // them.
  for (auto* listener : {&listener_, &reachListener_}) {
    if (*listener && eventDispatcher) eventDispatcher->removeEventListener(*listener);
    *listener = nullptr;
  }
  Node::onExit();
}
