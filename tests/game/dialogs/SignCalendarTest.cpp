/*
 * Opens the seven-day sign-in calendar with scripted answers and checks its cells, its claim
 * button and the requests that taps send. In a signList, 1 marks a day already taken, 0 one that
 * can be taken now and 2 one not yet due. The list decides the shading and the claim button, while
 * nowDay picks the highlighted label and the day the claim button asks for. An answer with a new
 * list replaces the whole layer, so tests fetch the calendar again after a claim; an answer
 * without one leaves it standing.
 */
#include "app/core/AppEvent.h"
#include "app/core/AppRes.h"
#include "app/mediator/SignMediator.h"
#include "app/model/AppModel.h"
#include "app/model/UserInfoModel.h"
#include "app/net/netGetSignStatus.h"
#include "app/net/netRankUserInfo.h"
#include "app/views/hall/SignCell.h"
#include "app/views/hall/SignLayer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"
#include "game/dialogs/DialogFixture.h"

namespace {

using nlohmann::json;

class SignCalendarTest : public DialogFixture {
 protected:
  // The calendar as the sign-in button's request opens it with this answer.
  std::shared_ptr<SignLayer> open(const json& data) {
    // The answer has to be set before the request is sent. Called again while a calendar is open,
    // this returns the new layer that took its place.
    answerWith(data);
    request([] { netGetSignStatus::getSignStatus(); });
    return calendar();
  }
  // Null once the calendar has been closed.
  std::shared_ptr<SignLayer> calendar() const { return mediator<SignMediator>("SignMediator")->getSignLayer(); }

  // Paths have the form txt_<day>_<n>.png, where n is 2 for the highlighted day and 1 for the
  // others.
  static std::vector<std::string> dayLabels(const SignLayer& layer) {
    std::vector<std::string> out;
    for (auto& cell : layer.getCells()) out.push_back(cell->getDayLabel()->getPath());
    return out;
  }
  // Both signs are required: a shade over a cell that can still be tapped, or a disabled button
  // without a shade, does not count as taken.
  static bool taken(const SignCell& cell) { return cell.getDayShade() && !cell.getButton()->isEnabled(); }
};

TEST_F(SignCalendarTest, SevenCellsInTheirPlacesWithTheTablesRewards) {
  auto layer = open({{"signList", {1, 0, 2, 2, 2, 2, 2}}, {"nowDay", 2}, {"isSignOver", false}});
  ASSERT_TRUE(layer);
  ASSERT_EQ(layer->getCells().size(), 7u);
  EXPECT_EQ(layer->getPanel()->getPath(), "Sign/bg_qiandao.png");
  // Three columns 202 apart and rows 238 apart; the seventh day stands alone in the first column
  // of the third row. The positions are relative to the panel, which is the parent of the cells.
  const std::vector<engine::Vec2> places = {{140, 710}, {342, 710}, {544, 710}, {140, 472},
                                            {342, 472}, {544, 472}, {140, 234}};
  for (int day = 1; day <= 7; ++day) {
    SCOPED_TRACE(day);
    auto& cell = *layer->getCells()[day - 1];
    EXPECT_EQ(cell.getCurrDayTag(), day);
    EXPECT_EQ(cell.getPosition(), places[day - 1]);
    EXPECT_EQ(cell.getParent(), layer->getPanel().get());
  }
  // Stars on days 1 and 3 to 6, planes 2 and 7 with their flames.
  auto& star = *layer->getCells()[0];
  EXPECT_TRUE(shows(star, "Shop/icon_star.png"));
  const auto starPictures = pictures(star);
  // The reward of day 1 is 1888, hence three pictures of the digit 8.
  EXPECT_EQ(std::count(starPictures.begin(), starPictures.end(), "Hall/num1/8.png"), 3);
  EXPECT_FALSE(star.getSpeedEffect());
  for (int day : {2, 7}) {
    auto& plane = *layer->getCells()[day - 1];
    EXPECT_TRUE(shows(plane, "Shop/role_plane" + std::to_string(day) + ".png"));
    ASSERT_TRUE(plane.getSpeedEffect());
    EXPECT_EQ(plane.getSpeedEffect()->getPath(), "Air/battle/effect_1.png");
  }
  EXPECT_TRUE(shows(*layer->getCells()[5], "Hall/num1/9.png"));  // 3999

  // Day 1 is taken, day 2 is today's.
  EXPECT_TRUE(taken(*layer->getCells()[0]));
  EXPECT_TRUE(shows(*layer->getCells()[0], "Sign/icon_get.png"));
  // Day 2 has state 0 and the later days state 2, yet none of them is shaded: the cells themselves
  // do not show which day is due.
  for (int day = 2; day <= 7; ++day) EXPECT_FALSE(taken(*layer->getCells()[day - 1])) << day;
  EXPECT_EQ(dayLabels(*layer),
            (std::vector<std::string>{"Sign/txt_1_1.png", "Sign/txt_2_2.png", "Sign/txt_3_1.png", "Sign/txt_4_1.png",
                                      "Sign/txt_5_1.png", "Sign/txt_6_1.png", "Sign/txt_7_1.png"}));
  EXPECT_TRUE(layer->getClaimButton()->isEnabled());
}

TEST_F(SignCalendarTest, EveryDayLabelStaysClearOfTheOtherCells) {
  auto layer = open({{"signList", {1, 0, 2, 2, 2, 2, 2}}, {"nowDay", 2}, {"isSignOver", false}});
  ASSERT_TRUE(layer);
  for (auto& labelled : layer->getCells()) {
    // Boxes are taken on the screen because a label and the other cells have different parents. A
    // label's own cell is skipped, as it belongs there.
    const auto label = nodeProbe::screenBox(*labelled->getDayLabel());
    for (auto& other : layer->getCells())
      if (other != labelled) {
        EXPECT_FALSE(nodeProbe::overlap(label, nodeProbe::screenBox(*other)))
            << "day " << labelled->getCurrDayTag() << "'s label under day " << other->getCurrDayTag();
      }
  }
}

// Which entries of the answer turn the claim button on: only a day that can be taken now.
TEST_F(SignCalendarTest, TheClaimButtonFollowsTheDaysTheAnswerHolds) {
  struct Case {
    const char* name;
    json signList;
    bool claimable;
    int untakenCells;
  };
  // The untaken count is seven minus the ones in the list: {1, 1, 0, ...} leaves 5. Days missing
  // from a short list count as untaken, so {1, 0} leaves 6.
  const std::vector<Case> cases = {
      {"a day to take now", {1, 1, 0, 2, 2, 2, 2}, true, 5}, {"days not yet due only", {1, 2, 2, 2, 2, 2, 2}, false, 6},
      {"every day taken", {1, 1, 1, 1, 1, 1, 1}, false, 0},  {"a shorter list with a day to take", {1, 0}, true, 6},
      {"a shorter list without one", {1, 2}, false, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // nowDay is 3 in every case, so a difference in the claim button can come only from the list.
    auto layer = open({{"signList", c.signList}, {"nowDay", 3}, {"isSignOver", false}});
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->getCells().size(), 7u);
    int untaken = 0;
    for (auto& cell : layer->getCells()) untaken += taken(*cell) ? 0 : 1;
    EXPECT_EQ(untaken, c.untakenCells);
    auto& claim = *layer->getClaimButton();
    EXPECT_EQ(claim.isEnabled(), c.claimable);
    if (!c.claimable) {
      // The disabled button must still be visible, drawn with its picture darkened to grey.
      ASSERT_TRUE(claim.getDisabledImage());
      EXPECT_EQ(claim.getDisabledImage()->getColor(), (engine::Color3B{166, 166, 166}));
      EXPECT_TRUE(claim.getDisabledImage()->isVisible());
    }
  }
  EXPECT_EQ(dialogsShown(), 1u);  // each answer replaced the calendar before
}

TEST_F(SignCalendarTest, AllSevenTakenMarksEveryCellAndTapsSendNothing) {
  auto layer = open({{"signList", {1, 1, 1, 1, 1, 1, 1}}, {"nowDay", 7}, {"isSignOver", true}});
  ASSERT_TRUE(layer);
  for (auto& cell : layer->getCells()) EXPECT_TRUE(taken(*cell)) << cell->getCurrDayTag();
  EXPECT_FALSE(layer->getClaimButton()->isEnabled());
  // Both buttons are disabled, so the taps bring neither a request nor the tip that the next test
  // expects for a finished cycle.
  EXPECT_TRUE(sendsNothing([&] {
    tapNode(layer->getCells()[3]->getButton());
    tapNode(layer->getClaimButton());
  }));
  EXPECT_TRUE(tips().empty());
}

TEST_F(SignCalendarTest, AUsedUpCycleShowsTheTipInsteadOfAClaim) {
  // A server may end the cycle with days it never let the player take.
  auto layer = open({{"signList", {1, 1, 1, 2, 2, 2, 2}}, {"nowDay", 4}, {"isSignOver", true}});
  ASSERT_TRUE(layer);
  // The last six characters tell the two label forms apart. No label may end in _2.png, although
  // the answer names day 4 as the current one.
  for (auto& label : dayLabels(*layer)) EXPECT_EQ(label.substr(label.size() - 6), "_1.png") << label;
  // Day 5 was never taken, so its button is still enabled and the tap gets through; the finished
  // cycle then turns it into a tip instead of a request.
  EXPECT_TRUE(sendsNothing([&] { tapNode(layer->getCells()[4]->getButton()); }));
  EXPECT_EQ(tips(), std::vector<std::string>{"您已领取完所有的签到奖励!"});
  EXPECT_EQ(calendar(), layer);
}

TEST_F(SignCalendarTest, BeforeAnyCurrentDayNoLabelIsHighlightedAndTheClaimAsksForDayZero) {
  // nowDay and isSignOver are left out on purpose. The 0 in the list still enables the claim
  // button, which then sends 0 as the day.
  auto layer = open({{"signList", {0, 2, 2, 2, 2, 2, 2}}});
  ASSERT_TRUE(layer);
  for (auto& label : dayLabels(*layer)) EXPECT_EQ(label.substr(label.size() - 6), "_1.png") << label;
  // An empty data block holds no signList, so the calendar is not rebuilt by the claim.
  answerWith(json::object());
  auto claim = tapAndAwait(layer->getClaimButton());
  EXPECT_EQ(claim["route"], "/kwo/day_sign");
  EXPECT_EQ(claim["payload"], (json{{"dayNum", 0}}));
}

TEST_F(SignCalendarTest, ACellClaimsItsOwnDayAndTheClaimButtonTheCurrentOne) {
  auto layer = open({{"signList", {1, 0, 2, 2, 2, 2, 2}}, {"nowDay", 2}, {"isSignOver", false}});
  ASSERT_TRUE(layer);
  answerWith(json::object());
  // A day in state 2 looks untaken and can be tapped; the server decides.
  auto cell = tapAndAwait(layer->getCells()[4]->getButton());
  // The cell at index 4 is day 5, and it sends its own number, not nowDay.
  EXPECT_EQ(cell["payload"], (json{{"dayNum", 5}}));
  auto claim = tapAndAwait(calendar()->getClaimButton());
  EXPECT_EQ(claim["payload"], (json{{"dayNum", 2}}));
  EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{AppRes::BG_ADD_POWER, AppRes::BG_ADD_POWER}));
  // Answers without a "signList" leave the calendar as it was.
  EXPECT_EQ(calendar(), layer);
}

TEST_F(SignCalendarTest, AClaimsAnswerRebuildsTheCalendarAndPaysTheStars) {
  auto first = open({{"signList", {0, 2, 2, 2, 2, 2, 2}}, {"nowDay", 1}, {"isSignOver", false}});
  ASSERT_TRUE(first);
  answerWith({{"signList", {1, 2, 2, 2, 2, 2, 2}},
              {"nowDay", 2},
              {"isSignOver", false},
              {"user", {{"id", 1}, {"now_gold", 1888}}},
              {"nowItem", {{"1001", 1888}}}});
  tapAndAwait(first->getClaimButton());
  auto rebuilt = calendar();
  ASSERT_TRUE(rebuilt);
  // The first layer is still held, so a different pointer proves that a new one was built; the old
  // one must also have left the tree.
  EXPECT_NE(rebuilt, first);
  EXPECT_FALSE(first->getParent());
  EXPECT_EQ(dialogsShown(), 1u);
  EXPECT_TRUE(taken(*rebuilt->getCells()[0]));
  // The day of the same answer is the one highlighted.
  EXPECT_EQ(dayLabels(*rebuilt)[1], "Sign/txt_2_2.png");
  // The current day is 2 but its state is not 0, so nothing can be claimed and the button is off.
  EXPECT_FALSE(rebuilt->getClaimButton()->isEnabled());
  EXPECT_EQ(appModel->getUserInfoModel()->getUserInfo().coinNum, 1888);
  EXPECT_EQ(count(AppEvent::NTF_GET_PROP_REWARD_SUCCESS), 1);
}

TEST_F(SignCalendarTest, AFailedClaimLeavesTheCalendarAsItWas) {
  auto layer = open({{"signList", {0, 2, 2, 2, 2, 2, 2}}, {"nowDay", 1}, {"isSignOver", false}});
  ASSERT_TRUE(layer);
  answerAll(500, "");
  tapAndAwait(layer->getClaimButton());
  EXPECT_EQ(calendar(), layer);
  EXPECT_FALSE(lockShown());
  // The button has to stay enabled so that the player can try the claim again.
  EXPECT_TRUE(layer->getClaimButton()->isEnabled());
}

TEST_F(SignCalendarTest, TheCloseButtonTakesTheCalendarAway) {
  auto layer = open({{"signList", {0, 2, 2, 2, 2, 2, 2}}, {"nowDay", 1}, {"isSignOver", false}});
  ASSERT_TRUE(layer);
  tapNode(layer->getCloseButton());
  EXPECT_FALSE(calendar());
  EXPECT_EQ(dialogsShown(), 0u);
  // The calendar closes with a different sound from the leaderboard, which plays BUTTON_CLOSE.
  EXPECT_EQ(soundsPlayed(), std::vector<std::string>{AppRes::BG_ADD_POWER});
}

TEST_F(SignCalendarTest, ADialogAboveTheCalendarTakesEveryTouch) {
  auto layer = open({{"signList", {0, 2, 2, 2, 2, 2, 2}}, {"nowDay", 1}, {"isSignOver", false}});
  ASSERT_TRUE(layer);
  answerWith({{"rankTop", json::array()}, {"rankUser", json::array()}});
  request([] { netRankUserInfo::rankUserInfoRequest(GameConfig::rankTag::kRankScore); });
  // The ranking board now lies over the calendar. Both targets tapped below are enabled, so the
  // silence comes from the dialog above them and not from the buttons.
  ASSERT_EQ(dialogsShown(), 2u);
  EXPECT_TRUE(sendsNothing([&] {
    tapNode(layer->getClaimButton());
    tapNode(layer->getCells()[0]->getButton());
  }));
  EXPECT_EQ(calendar(), layer);
}

TEST_F(SignCalendarTest, ThePlaneFlameCyclesItsFivePicturesAndPulses) {
  auto layer = open({{"signList", {0, 2, 2, 2, 2, 2, 2}}, {"nowDay", 1}, {"isSignOver", false}});
  ASSERT_TRUE(layer);
  auto& plane = *layer->getCells()[1];
  std::vector<std::string> seen{plane.getSpeedEffect()->getPath()};
  // Both start at the resting scale 1, so the later checks below and above 1 pass only if the
  // flame really shrank and grew.
  float low = 1, high = 1;
  // 606 frames give time for five picture changes, ending on the first picture again, and not for
  // a sixth.
  for (int frame = 1; frame <= 10 * 60 + 6; ++frame) {
    game->step();
    // The flame is fetched again on each frame, because a picture change may bring in a new node.
    low = std::min(low, plane.getSpeedEffect()->getScaleY());
    high = std::max(high, plane.getSpeedEffect()->getScaleY());
    // Records changes only, so a picture that stays for many frames is listed once.
    if (seen.back() != plane.getSpeedEffect()->getPath()) seen.push_back(plane.getSpeedEffect()->getPath());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Air/battle/effect_1.png", "Air/battle/effect_2.png",
                                            "Air/battle/effect_3.png", "Air/battle/effect_4.png",
                                            "Air/battle/effect_5.png", "Air/battle/effect_1.png"}));
  EXPECT_EQ(plane.getCurrSpeedProcess(), 1);
  // One flame at a time, hung behind the plane.
  EXPECT_EQ(plane.getSpeedEffect()->getParent()->getChildren().size(), 1u);
  EXPECT_LT(plane.getSpeedEffect()->getLocalZOrder(), 0);
  // Shrinks to just under 0.9, grows to just over 1 (a fresh flame starts at 1), and back.
  EXPECT_GT(low, 0.8f);
  EXPECT_LT(low, 0.9f);
  EXPECT_GT(high, 1.0f);
  // The small margin allows for float rounding at the top of the pulse.
  EXPECT_LE(high, 1.1f + 1e-4f);
}

}  // namespace
