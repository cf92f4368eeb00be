/*
 * Drives the run's on-screen widgets inside a booted game and checks what they show, send and
 * measure. PropBarTest covers two stores that have to agree, the saved props in the game model and
 * the type shown on the bar: pickUp writes both, and press taps the bar and returns the use events
 * that followed. The remaining tests build a star counter, a star column and chevron groups
 * directly. Their expected sizes are mostly computed from the pictures or from sibling nodes,
 * leaving the spacings as the fixed numbers.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunBodiesFixture.h"
#include "app/core/AppEvent.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/game/GameFlyMoneyCell.h"
#include "app/views/game/GameLIneSingleReward.h"
#include "app/views/game/GameLineReward.h"
#include "app/views/game/GameMoneyList.h"
#include "app/views/game/GameRightPropBar.h"
#include "engine/ui/Menu.h"

using Prop = GameConfig::propType;
using engine::Vec2;

namespace {

class PropBarTest : public RunBodiesTest {
 protected:
  PropBarTest() {
    bar = GameRightPropBar::create();
    bar->setPosition(600, 200);
    place(bar);
  }
  GameInfoModel& game() { return *appModel->getGameInfoModel(); }
  // What the run layer does on a pickup.
  void pickUp(int type) {
    // The model and the bar are written separately; setting the bar alone would change the shown
    // type without saving a prop.
    game().addPropToCurrSaved(type);
    bar->setCurrBarPropType(type);
  }
  // A player's tap on the button; returns the events it sent.
  std::vector<nlohmann::json> press() {
    // The trace keeps events from earlier presses, so the scan below starts at the count taken
    // before this tap.
    std::size_t before = h.traceOf("event").size();
    Vec2 at = bar->convertToWorldSpace({bar->getContentSize().width / 2, bar->getContentSize().height / 2});
    h.tap(at.x, at.y);
    // A frame has to run between the tap and the second reading of the trace.
    h.step();
    auto all = h.traceOf("event");
    std::vector<nlohmann::json> sent;
    for (std::size_t i = before; i < all.size(); ++i)
      if (all[i]["name"] == AppEvent::NTF_PROP_USE_SUCCUSS || all[i]["name"] == AppEvent::NTF_GAME_PROP_USE_END)
        sent.push_back(all[i]);
    return sent;
  }
  // Counts the tips by class name on the tip band, which tells a press refused with a message from
  // one ignored silently.
  std::size_t tipsShown() {
    auto band = appView->getBand(GameConfig::appViewItemProperty::kTipGround);
    std::size_t n = 0;
    for (auto& c : band->getChildren()) n += std::string(c->className()) == "CommonTip";
    return n;
  }
  std::shared_ptr<GameRightPropBar> bar;
};

TEST_F(PropBarTest, UsesGoNewestFirstAndTheLastOneEndsTheProps) {
  EXPECT_EQ(bar->getContentSize(), engine::Sprite::create(GameRightPropBar::kButtonPicture)->getContentSize());
  // Speed-up is picked up twice: the saved list ends as adsorb, no-enemy, speed-up, so a duplicate
  // moves to the newest place instead of being stored again.
  for (int type : {Prop::kPropSpeedUp, Prop::kPropAdsorb, Prop::kPropNoEnemy, Prop::kPropSpeedUp}) pickUp(type);
  EXPECT_EQ(game().getCurrSavedPropType(),
            (std::vector<int>{Prop::kPropAdsorb, Prop::kPropNoEnemy, Prop::kPropSpeedUp}));
  EXPECT_EQ(bar->getShowPropSprite()->getPath(), "Prop/icon_jiasu.png");

  struct Use {
    int used;
    int shownAfter;
    std::string iconAfter;
  };
  // Rows run from newest to oldest, and each row's shownAfter is the prop the next row uses.
  const Use uses[] = {
      {Prop::kPropSpeedUp, Prop::kPropNoEnemy, "Prop/icon_hudun1.png"},
      {Prop::kPropNoEnemy, Prop::kPropAdsorb, "Prop/icon_citie.png"},
      {Prop::kPropAdsorb, Prop::kPropUnKnown, ""},
  };
  for (const auto& u : uses) {
    SCOPED_TRACE("using " + std::to_string(u.used));
    auto sent = press();
    // Guards the index into sent; the exact count is checked further down, once it is known
    // whether this was the last prop.
    ASSERT_GE(sent.size(), 1u);
    EXPECT_EQ(sent[0]["name"], AppEvent::NTF_PROP_USE_SUCCUSS);
    EXPECT_EQ(sent[0]["payload"]["propType"], u.used);
    EXPECT_EQ(bar->getCurrPropType(), u.shownAfter);
    EXPECT_EQ(bar->getShowPropSprite() ? bar->getShowPropSprite()->getPath() : "", u.iconAfter);
    bool last = u.shownAfter == Prop::kPropUnKnown;
    // Using the last prop sends two events, the use and then the end of the props; earlier uses
    // send one.
    ASSERT_EQ(sent.size(), last ? 2u : 1u);
    if (last) {
      EXPECT_EQ(sent[1]["name"], AppEvent::NTF_GAME_PROP_USE_END);
    }
  }
  EXPECT_TRUE(game().getCurrSavedPropType().empty());
  EXPECT_TRUE(press().empty());  // nothing left: a press does nothing
}

TEST_F(PropBarTest, DuringTheGiftDashASpeedUpWaitsOnTheBar) {
  pickUp(Prop::kPropAdsorb);
  pickUp(Prop::kPropSpeedUp);
  // With this flag set a speed-up press is refused: no use event, one tip, and both props still
  // saved.
  game().setIsLineReward(true);
  EXPECT_TRUE(press().empty());
  EXPECT_EQ(tipsShown(), 1u);
  EXPECT_EQ(bar->getCurrPropType(), Prop::kPropSpeedUp);
  EXPECT_EQ(game().getCurrSavedPropType().size(), 2u);

  // A magnet or shield still goes through during the dash.
  bar->setCurrBarPropType(Prop::kPropAdsorb);
  // Adsorb was saved at the start of the test, so only the bar needed switching. A single event is
  // expected because the speed-up is still saved, so the props have not ended.
  auto sent = press();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["payload"]["propType"], Prop::kPropAdsorb);
}

TEST_F(PropBarTest, PressBeforeAnyPickupDoesNothing) {
  EXPECT_EQ(bar->getCurrPropType(), Prop::kPropUnKnown);
  EXPECT_EQ(bar->getShowPropSprite(), nullptr);
  EXPECT_TRUE(press().empty());
  // An empty bar stays silent, unlike the refusal during a dash, which shows a tip.
  EXPECT_EQ(tipsShown(), 0u);
}

TEST_F(RunBodiesTest, StarCounterShowsTheLatestCount) {
  auto cell = GameFlyMoneyCell::create();
  EXPECT_EQ(cell->getContentSize(), engine::Sprite::create("Hall/icon_star.png")->getContentSize());
  EXPECT_EQ(cell->getPropNum(), 0);
  // Held across the update so that the replaced label can still be examined afterwards.
  auto first = cell->getNumLabel();
  cell->updatePropNum(27);
  EXPECT_EQ(cell->getPropNum(), 27);
  // A new count swaps in a new label node and detaches the old one, so a label fetched before an
  // update goes stale.
  EXPECT_NE(cell->getNumLabel(), first);
  EXPECT_EQ(cell->getNumLabel()->getParent(), cell.get());
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(cell->getNumLabel()->getPosition(), Vec2(168, cell->getContentSize().height / 2));
}

TEST_F(RunBodiesTest, StarColumnTagsFromTheBottomAndKeepsPlacesOnRemoval) {
  auto column = GameMoneyList::create(3);
  place(column);
  // This copy still lists all three stars after the removal, which lets the test inspect the one
  // taken out.
  auto stars = column->getStarTale();
  ASSERT_EQ(stars.size(), 3u);
  const float sh = stars[0]->getContentSize().height;
  // Three stars have two gaps of 20 between them, so the height is three star heights plus 40.
  EXPECT_EQ(column->getContentSize(), engine::Size(stars[0]->getContentSize().width, 3 * sh + 2 * 20));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(stars[i]->getTag(), 100000 + i + 1);
    EXPECT_EQ(stars[i]->getPhysicsBody()->getCategoryBitmask(), 1u);
    // Bottom edges lie at 0, sh + 20 and 2 * sh + 40, so tag 100001 is the lowest star.
    EXPECT_FLOAT_EQ(stars[i]->getBoundingBox().minY(), i * (sh + 20));
  }
  Vec2 top = stars[2]->getPosition(), bottom = stars[0]->getPosition();
  column->deleteDefineTagStar(100002);
  column->deleteDefineTagStar(100009);  // not in this column
  auto left = column->getStarTale();
  ASSERT_EQ(left.size(), 2u);
  // The middle star is gone but its neighbours have not closed the gap.
  EXPECT_EQ(left[0]->getPosition(), bottom);
  EXPECT_EQ(left[1]->getPosition(), top);
  EXPECT_EQ(column->getChildByTag(100002), nullptr);
  // The collected star's body leaves the world with it.
  EXPECT_EQ(stars[1]->getParent(), nullptr);
  EXPECT_FALSE(stars[1]->isRunning());

  // An empty column has height 0, not the -20 that counting one gap fewer than stars would give.
  EXPECT_EQ(GameMoneyList::create(0)->getContentSize().height, 0);
}

TEST_F(RunBodiesTest, ChevronGroupsOverlapByTheirSpacing) {
  float stacked = 0;
  for (int n : {1, 2, 3})
    stacked += engine::Sprite::create("Prop/bg_jiantou" + std::to_string(n) + ".png")->getContentSize().height;
  auto group = GameLIneSingleReward::create(-40);
  // Three pictures have two joints of -40 each, so the group is 80 shorter than the pictures
  // stacked edge to edge.
  EXPECT_FLOAT_EQ(group->getContentSize().height, stacked - 80);
  EXPECT_FLOAT_EQ(group->getContentSize().width,
                  engine::Sprite::create("Prop/bg_jiantou2.png")->getContentSize().width);
  // Picture 3 at the bottom, 1 on top.
  auto kids = group->getChildren();
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Sprite>(kids.front())->getPath(), "Prop/bg_jiantou3.png");
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Sprite>(kids.back())->getPath(), "Prop/bg_jiantou1.png");

  auto track = GameLineReward::create(4, 35);
  EXPECT_EQ(track->getGroupCount(), 4);
  EXPECT_FLOAT_EQ(track->getContentSize().height, 4 * group->getContentSize().height + 3 * 35);
  EXPECT_FLOAT_EQ(track->getChildren()[1]->getPositionY(), group->getContentSize().height + 35);
  // No groups means no gaps either: the height is 0 rather than -35.
  EXPECT_EQ(GameLineReward::create(0, 35)->getContentSize().height, 0);
}

}  // namespace
