// Numbers and names in fixed frames: whatever the server sends stays inside, and a value that
// fits keeps its drawn size.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/RankRecord.h"
#include "app/model/UserInfoModel.h"
#include "app/views/common/NumGroup.h"
#include "app/views/hall/NavigateInfo.h"
#include "app/views/rank/RankCell.h"
#include "support/GameHarness.h"
#include "support/NodeProbe.h"

namespace {

// The box of a child in its parent's frame, scale included.
engine::Rect boxIn(const engine::Node& node, const engine::Node& frame) {
  // Converts two opposite corners of the world box and takes their difference, so scaling between
  // the node and the frame is already in the size. Two corners are enough only while the frame is
  // not rotated.
  const auto world = node.getWorldBoundingBox();
  const auto origin = frame.convertToNodeSpace(world.origin);
  const auto end = frame.convertToNodeSpace({world.origin.x + world.size.width, world.origin.y + world.size.height});
  return {origin.x, origin.y, end.x - origin.x, end.y - origin.y};
}

// Visits the node itself first and then its children in order, depth first, so the tests can rely
// on positions in the list. The pointers are borrowed and last only as long as the tree does.
std::vector<const NumGroup*> numbersIn(const engine::Node& node) {
  std::vector<const NumGroup*> out;
  if (auto* n = dynamic_cast<const NumGroup*>(&node)) out.push_back(n);
  for (const auto& c : node.getChildren())
    for (auto* n : numbersIn(*c)) out.push_back(n);
  return out;
}

TEST(NumbersFit, BoardRowsKeepValuesBeforeTheMedalAndPlacesInTheirFrame) {
  GameHarness h("fit-boards");
  constexpr float kMedalLeft = 467;
  struct Case {
    double value;
    int place;
    int board;
    bool shrunk;
  };
  // The cases lie on both sides of the shrinking limits: 123 and 4321 keep their size as values,
  // 98765 and above do not.
  const Case cases[] = {
      {123, 9, GameConfig::rankTag::kRankScore, false},          {98765, 12345, GameConfig::rankTag::kRankScore, true},
      {1e15, 99999999, GameConfig::rankTag::kRankScore, true},   {4321, 2, GameConfig::rankTag::kRankGold, false},
      {123456789, 123456, GameConfig::rankTag::kRankGold, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.place));
    auto row = RankCell::create(RankRecord{7, "飞行员一二三", c.value, c.place, 1}, c.board);
    h.director().getRunningScene()->addChild(row);
    auto numbers = numbersIn(*row);
    ASSERT_GE(numbers.size(), 1u);
    const auto value = boxIn(*numbers[0], *row);
    EXPECT_LE(value.origin.x + value.size.width, kMedalLeft);
    EXPECT_EQ(numbers[0]->getScale() < 1, c.shrunk && c.value >= 1e4);
    // Only places above 3 must have a second number. The row at place 2 is checked for its value
    // alone.
    if (c.place > 3) {
      ASSERT_EQ(numbers.size(), 2u);
      const auto frame = numbers[1]->getParent();
      const auto place = boxIn(*numbers[1], *frame);
      EXPECT_GE(place.origin.x, 0);
      EXPECT_LE(place.origin.x + place.size.width, frame->getContentSize().width);
      // Place 9 is drawn at full size, while 12345, 123456 and 99999999 must be scaled down.
      EXPECT_EQ(numbers[1]->getScale() < 1, c.place >= 100);
    }
    row->removeFromParent();
  }
}

TEST(NumbersFit, TheHeadersStarsStayInTheirCapsule) {
  GameHarness h("fit-header");
  for (long long gold : {0LL, 9999LL, 100000LL, 123456789012345LL}) {
    SCOPED_TRACE(gold);
    // The model is filled before the header is created, so the number is built from this amount.
    appModel->getUserInfoModel()->setUserInfo({{"id", 1}, {"name", "飞行员"}, {"now_gold", gold}, {"icon", "1"}});
    auto header = NavigateInfo::create();
    h.director().getRunningScene()->addChild(header);
    // Borrowed from the header's children and found by the picture it draws, so it is valid only
    // while the header is alive.
    const engine::Node* capsule = nullptr;
    for (const auto& c : header->getChildren())
      if (c->dumpPicture() == "Hall/bg_gold_circle.png") capsule = c.get();
    ASSERT_TRUE(capsule);
    auto numbers = numbersIn(*header);
    ASSERT_EQ(numbers.size(), 1u);
    const auto digits = boxIn(*numbers[0], *header);
    const auto plate = boxIn(*capsule, *header);
    EXPECT_LE(digits.origin.x + digits.size.width, plate.origin.x + plate.size.width);
    EXPECT_GE(digits.origin.y, plate.origin.y);
    EXPECT_LE(digits.origin.y + digits.size.height, plate.origin.y + plate.size.height);
    // 0 and 9999 keep their drawn size; 100000 and the fifteen-digit amount are shrunk.
    EXPECT_EQ(numbers[0]->getScale() < 1, gold >= 10000);
    header->removeFromParent();
  }
}

}  // namespace
