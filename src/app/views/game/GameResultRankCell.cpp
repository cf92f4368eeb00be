/*
 * Assembles one rank card from a frame, face, distance, name plate and rank plate. The frame is
 * the node's own texture and its size is the base for every other measurement, so it is set before
 * any part is added. The distance and both plates reach beyond the frame without enlarging the
 * content size, so a row that spaces cards by their width sees only the frame. Whether the card
 * belongs to the player is settled first, since frame, face size and ring depend on it.
 */
#include "app/views/game/GameResultRankCell.h"

#include <algorithm>

#include "app/Globals.h"
#include "app/model/AppModel.h"
#include "app/model/UserInfoModel.h"
#include "app/views/common/NumGroup.h"
#include "engine/core/Action.h"
#include "engine/ui/Label.h"

namespace {
constexpr float kOwnFaceInset = 40;
constexpr float kOtherFaceInset = 15;
constexpr float kDistanceRise = 45;
constexpr float kNameRise = 35;
constexpr float kRankDrop = 8;
constexpr float kRingSecondsPerTurn = 3;
}  // namespace

std::shared_ptr<GameResultRankCell> GameResultRankCell::create(long long userId, int faceId,
                                                               const std::optional<std::string>& nickName,
                                                               double flyDistance, int rankNum) {
  auto cell = std::make_shared<GameResultRankCell>();
  // A missing nickname becomes an empty label, so the name plate is still drawn.
  cell->init(userId, faceId, nickName.value_or(""), flyDistance, rankNum);
  return cell;
}

void GameResultRankCell::init(long long userId, int faceId, const std::string& nickName, double flyDistance,
                              int rankNum) {
  ownCard = userId == appModel->getUserInfoModel()->getUserInfo().userId;
  // Has to come before the add calls: they read getContentSize, which follows from this texture.
  setTexture(ownCard ? "Fail/frame_touxiang.png" : "Fail/frame_touxiang2.png");
  addFace(faceId);
  addDistance(flyDistance);
  addName(nickName);
  addRank(rankNum);
  if (ownCard) addTurningRing();
}

void GameResultRankCell::addFace(int faceId) {
  const auto card = getContentSize();
  auto face = engine::Sprite::create("Information/head_big/h" + std::to_string(faceId) + ".png");
  const auto picture = face->getContentSize();
  // The inset is the total taken off each dimension, so the margin on each side is half of it: 20
  // on the player's own card, 7.5 on the others.
  const float inset = ownCard ? kOwnFaceInset : kOtherFaceInset;
  // Skips the scaling for a picture without a size, which would otherwise divide by zero. The
  // floor of 0 below keeps a frame smaller than the inset from giving a negative scale, which
  // would mirror the face.
  if (picture.width > 0 && picture.height > 0) {
    // Width and height are scaled separately, so the face fills its area even if its proportions
    // differ from the frame's. On a card 120 wide, a picture 160 wide is scaled by 80 / 160 = 0.5
    // on the player's own card.
    face->setScaleX(std::max(0.0f, card.width - inset) / picture.width);
    face->setScaleY(std::max(0.0f, card.height - inset) / picture.height);
  }
  face->setPosition(card.width / 2, card.height / 2);
  face->setName("face");
  addChild(face);
}

void GameResultRankCell::addDistance(double flyDistance) {
  const auto card = getContentSize();
  auto digits = NumGroup::create(flyDistance, "Fail/num2/");
  auto unit = engine::Sprite::create("Rank/num2/m.png");
  unit->setAnchorPoint({0, 0});
  const float width = digits->getContentSize().width + unit->getContentSize().width;
  // Digits and unit are centred as one piece: on a card 120 wide, digits of 70 and a unit of 20
  // start at 15, and the unit follows at 85.
  const float left = (card.width - width) / 2;
  const float bottom = card.height + kDistanceRise;
  digits->setPosition(left, bottom);
  unit->setPosition(left + digits->getContentSize().width, bottom);
  digits->setName("distance");
  addChild(digits);
  addChild(unit);
}

void GameResultRankCell::addName(const std::string& nickName) {
  const auto card = getContentSize();
  auto plate = engine::Sprite::create("Fail/bg_name.png");
  const auto plateSize = plate->getContentSize();
  // Puts the plate's upper edge 35 above the frame whatever the plate's height, which is 10 below
  // the line where the distance starts.
  plate->setPosition(card.width / 2, card.height + kNameRise - plateSize.height / 2);
  auto name = engine::Label::createWithSystemFont(nickName, "Microsoft YaHei", 28);
  name->setPosition(plateSize.width / 2, plateSize.height / 2);
  name->setName("name");
  plate->addChild(name);
  addChild(plate);
}

void GameResultRankCell::addRank(int rankNum) {
  const auto card = getContentSize();
  auto plate = engine::Sprite::create("Fail/frame_paiming.png");
  const auto plateSize = plate->getContentSize();
  // The plate hangs under the card, with its upper edge 8 below the frame's lower edge.
  plate->setPosition(card.width / 2, -kRankDrop - plateSize.height / 2);
  auto digits = NumGroup::create(rankNum, "Fail/num3/");
  const auto digitsSize = digits->getContentSize();
  // The digits are children of the plate, so this offset centres them in the plate's coordinates,
  // not the card's.
  digits->setPosition((plateSize.width - digitsSize.width) / 2, (plateSize.height - digitsSize.height) / 2);
  digits->setName("rank");
  plate->addChild(digits);
  addChild(plate);
}

void GameResultRankCell::addTurningRing() {
  const auto card = getContentSize();
  auto ring = engine::Sprite::create("Rank/rank_circle.png");
  ring->setScale(1.2f);
  ring->setPosition(card.width / 2, card.height / 2);
  ring->setName("ring");
  // One full turn every 3 seconds. A turn of 360 degrees ends where it began, so the repeats join
  // without a jump.
  ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(kRingSecondsPerTurn, 360)));
  addChild(ring);
}
