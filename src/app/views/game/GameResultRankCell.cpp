/*
 * Draws one rank card: the player's face on a frame, with the distance and name above and the rank
 * below. The card of the logged-in user gets another frame, a smaller face and a turning ring. The
 * frame's texture must be set before the rest, since every part is placed from the card's content
 * size. Texts too wide for their room are passed through fitWidth.
 */
#include "app/views/game/GameResultRankCell.h"

#include <algorithm>

#include "app/Globals.h"
#include "app/core/AppText.h"
#include "app/model/AppModel.h"
#include "app/model/UserInfoModel.h"
#include "app/views/common/FitWidth.h"
#include "app/views/common/Fonts.h"
#include "app/views/common/NumGroup.h"
#include "engine/core/Action.h"
#include "engine/ui/Label.h"

namespace {
constexpr float kOwnFaceInset = 40;
// Insets are totals for both sides: 40 leaves 20 at each edge of the face, 15 leaves 7.5.
constexpr float kOtherFaceInset = 15;
constexpr float kDistanceRise = 45;
constexpr float kNameRise = 35;
constexpr float kRankDrop = 8;
constexpr float kRingSecondsPerTurn = 3;
// A distance may spread over the gap to the next card; texts keep off their plates' edges.
constexpr float kDistanceRoom = 212;
constexpr float kPlateInset = 8;
// The name and the figures stand above the turning ring, which never crosses them.
constexpr int kTextZ = 1;
constexpr float kRingScale = 1.2f;
}  // namespace

std::shared_ptr<GameResultRankCell> GameResultRankCell::create(long long userId, int faceId,
                                                               const std::optional<std::string>& nickName,
                                                               double flyDistance, int rankNum) {
  auto cell = std::make_shared<GameResultRankCell>();
  // A missing nickname is passed on as an empty string, the same as one that is present but empty.
  cell->init(userId, faceId, nickName.value_or(""), flyDistance, rankNum);
  return cell;
}

void GameResultRankCell::init(long long userId, int faceId, const std::string& nickName, double flyDistance,
                              int rankNum) {
  // Settled first, because the frame, the face inset and the ring all depend on it.
  ownCard = userId == appModel->getUserInfoModel()->getUserInfo().userId;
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
  const float inset = ownCard ? kOwnFaceInset : kOtherFaceInset;
  // An empty picture would make the scale a division by zero, so it is left unscaled.
  if (picture.width > 0 && picture.height > 0) {
    // Width and height are scaled apart, so the face fills the frame even if its picture has other
    // proportions. On a card 200 wide, the user's own face becomes 160 wide.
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
  // The unit keeps its size and only the digits have to fit: with a unit 30 wide they have 182 of
  // the 212.
  fitWidth(*digits, kDistanceRoom - unit->getContentSize().width);
  // Measured after the fit and with the scale applied, so that the unit starts right where the
  // visible digits end.
  const float digitsWidth = digits->getContentSize().width * digits->getScaleX();
  const float width = digitsWidth + unit->getContentSize().width;
  // Number and unit are centred as one piece. A negative value is allowed: a full 212 on a card
  // 150 wide starts at -31 and sticks out equally on both sides.
  const float left = (card.width - width) / 2;
  const float bottom = card.height + kDistanceRise;
  digits->setPosition(left, bottom);
  unit->setPosition(left + digitsWidth, bottom);
  digits->setName("distance");
  addChild(digits, kTextZ);
  addChild(unit, kTextZ);
}

void GameResultRankCell::addName(const std::string& nickName) {
  const auto card = getContentSize();
  auto plate = engine::Sprite::create("Fail/bg_name.png");
  const auto plateSize = plate->getContentSize();
  // Puts the plate's top edge 35 above the card: a plate 50 tall is centred 10 above it and so
  // overlaps the card by 15.
  plate->setPosition(card.width / 2, card.height + kNameRise - plateSize.height / 2);
  auto name = engine::Label::createWithSystemFont(appText::playerName(nickName), kSystemFont, kBoardNameFontSize);
  name->setPosition(plateSize.width / 2, plateSize.height / 2);
  // The text is a child of the plate, so its room is the plate's width less 8 on each side.
  fitWidth(*name, plateSize.width - 2 * kPlateInset);
  name->setName("name");
  plate->addChild(name);
  addChild(plate, kTextZ);
}

void GameResultRankCell::addRank(int rankNum) {
  const auto card = getContentSize();
  auto plate = engine::Sprite::create("Fail/frame_paiming.png");
  const auto plateSize = plate->getContentSize();
  // The plate hangs below the card with a gap of 8: one 40 tall is centred at -28, its top at -8.
  plate->setPosition(card.width / 2, -kRankDrop - plateSize.height / 2);
  auto digits = NumGroup::create(rankNum, "Fail/num3/");
  digits->setAnchorPoint({0.5f, 0.5f});
  digits->setPosition(plateSize.width / 2, plateSize.height / 2);
  fitWidth(*digits, plateSize.width - 2 * kPlateInset);
  digits->setName("rank");
  plate->addChild(digits);
  addChild(plate, kTextZ);
}

void GameResultRankCell::addTurningRing() {
  const auto card = getContentSize();
  auto ring = engine::Sprite::create("Rank/rank_circle.png");
  ring->setScale(kRingScale);
  ring->setPosition(card.width / 2, card.height / 2);
  ring->setName("ring");
  // A relative full turn every 3 seconds ends where it began, so the endless repeat shows no jump.
  ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(kRingSecondsPerTurn, 360)));
  addChild(ring);
}
