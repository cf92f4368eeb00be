/*
 * Draws one leaderboard row from a record, left to right: head, nickname, value, place. build()
 * copies the record and sizes the row to its background before adding the parts, because
 * placeAtLeft() centres them on that height. isOwnRow() compares the stored user id with the
 * current player's, and that choice sets both the background and the value's digits. The board
 * type decides whether the value is drawn with a metre sign or a star.
 */
#include "app/views/rank/RankCell.h"

#include "app/Globals.h"
#include "app/core/AppText.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/RankRecord.h"
#include "app/model/UserInfoModel.h"
#include "app/views/common/FitWidth.h"
#include "app/views/common/Fonts.h"
#include "app/views/common/NumGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr engine::Color3B kNickNameColor{75, 162, 210};
constexpr float kHeadLeft = 8;
constexpr float kNickNameGap = 16;
constexpr float kScoreLeft = 350;
constexpr float kStarLeft = 295;
constexpr float kMedalLeft = 467;
constexpr float kPlaceFrameLeft = 474;
// Room kept between a value and the medal or place frame after it, and inside the place frame.
constexpr float kValueGap = 4;
constexpr float kPlaceInset = 6;
constexpr int kMedals = 3;
constexpr int kPlainHeadFrame = 4;
constexpr float kFaceScale = 0.4f;
}  // namespace

std::shared_ptr<RankCell> RankCell::create(const RankRecord& record, int rankType) {
  auto cell = std::make_shared<RankCell>();
  cell->build(record, rankType);
  return cell;
}

bool RankCell::isOwnRow() const { return userId == appModel->getUserInfoModel()->getUserInfo().userId; }

std::string RankCell::valueDigits() const { return isOwnRow() ? "Rank/num2/" : "Rank/num1/"; }

void RankCell::build(const RankRecord& record, int type) {
  // Must be set before isOwnRow() is asked below; otherwise the row would be judged by the default
  // id 0.
  userId = record.userId;
  faceId = record.faceId;
  nickName = record.nickName;
  // Holds the board's value whatever the type: metres on the score board, stars on the gold one.
  flyDistance = record.score;
  rankNum = record.rank;
  rankType = type;

  backGround = engine::Sprite::create(isOwnRow() ? "Rank/frame_ziji.png" : "Rank/frame_pm.png");
  const engine::Size size = backGround->getContentSize();
  setContentSize(size);
  backGround->setPosition(size.width / 2, size.height / 2);
  addChild(backGround);

  addHead();
  if (rankType == GameConfig::rankTag::kRankGold)
    addGoldValue();
  else
    addScoreValue();
  addPlace();
}

void RankCell::placeAtLeft(const std::shared_ptr<engine::Node>& part, float x) {
  // With the anchor on the left edge, a part that is scaled keeps its left edge at x and changes
  // its extent to the right.
  part->setAnchorPoint({0, 0.5f});
  part->setPosition(x, getContentSize().height / 2);
  addChild(part);
}

void RankCell::addHead() {
  // Places 1 to 3 have their own head frames; the rest, including a missing place, share frame 4.
  // So rank 2 uses head_bg2 and ranks 7 and 0 use head_bg4.
  const int frame = rankNum >= 1 && rankNum <= kMedals ? rankNum : kPlainHeadFrame;
  auto head = engine::Sprite::create("Rank/head_bg" + std::to_string(frame) + ".png");
  placeAtLeft(head, kHeadLeft);
  auto face = engine::Sprite::create("Information/head_big/h" + std::to_string(faceId) + ".png");
  face->setScale(kFaceScale);
  face->setPosition(head->getContentSize().width / 2, head->getContentSize().height / 2);
  head->addChild(face);
  // The name starts after the head, whatever its width: a head 80 wide gives 8 + 80 + 16 = 104.
  addNickName(kHeadLeft + head->getContentSize().width + kNickNameGap);
}

void RankCell::addNickName(float left) {
  auto label = engine::Label::createWithSystemFont(appText::playerName(nickName), kSystemFont, kBoardNameFontSize);
  label->setTextColor(kNickNameColor);
  placeAtLeft(label, left);
}

// The value ends before the medal, which stands left of the place frame.
void RankCell::addScoreValue() {
  auto metres = NumGroup::create(flyDistance, valueDigits());
  auto unit = engine::Sprite::create(valueDigits() + "m.png");
  // The unit's width is taken off first so that digits and unit together end before the medal:
  // with a unit 20 wide, the digits get 467 - 4 - 350 - 20 = 93.
  fitWidth(*metres, kMedalLeft - kValueGap - kScoreLeft - unit->getContentSize().width);
  placeAtLeft(metres, kScoreLeft);
  // The content size leaves out the scale, so it is multiplied in to keep the unit against the
  // last digit: digits 186 wide at scale 0.5 put it at 350 + 93 = 443.
  placeAtLeft(unit, kScoreLeft + metres->getContentSize().width * metres->getScaleX());
}

void RankCell::addGoldValue() {
  auto star = engine::Sprite::create("Shop/icon_star.png");
  placeAtLeft(star, kStarLeft);
  const float left = kStarLeft + star->getContentSize().width;
  auto gold = NumGroup::create(flyDistance, valueDigits());
  // With a star 50 wide, left is 345 and the digits get 467 - 4 - 345 = 118.
  fitWidth(*gold, kMedalLeft - kValueGap - left);
  placeAtLeft(gold, left);
}

void RankCell::addPlace() {
  if (rankNum >= 1 && rankNum <= kMedals) {
    placeAtLeft(engine::Sprite::create("Rank/icon_" + std::to_string(rankNum) + ".png"), kMedalLeft);
    return;
  }
  auto frame = engine::Sprite::create("Rank/frame_paiming.png");
  placeAtLeft(frame, kPlaceFrameLeft);
  // A row without a place (the server sent none) shows the frame empty.
  if (rankNum < 1) return;
  auto place = NumGroup::create(rankNum, "Rank/num3/");
  place->setAnchorPoint({0.5f, 0.5f});
  place->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
  // Keeps 6 units free on each side, so a frame 70 wide leaves 58 for the number.
  fitWidth(*place, frame->getContentSize().width - 2 * kPlaceInset);
  frame->addChild(place);
}
