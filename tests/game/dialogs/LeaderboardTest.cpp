/*
 * Feeds the ranking dialog scripted server answers and checks the rows, digits, divider and tabs
 * it draws from them. open() sets the answer, sends the score request and hands back the layer the
 * mediator then holds; later requests come from taps on the tabs. An answer therefore has to be
 * set before the request or tap that will receive it. The player id put into the user model at
 * set-up decides which rows are expected to look like the player's own.
 */
#include "app/core/AppEvent.h"
#include "app/core/AppRes.h"
#include "app/mediator/RankMediator.h"
#include "app/model/AppModel.h"
#include "app/model/UserInfoModel.h"
#include "app/net/netRankUserInfo.h"
#include "app/views/common/NumGroup.h"
#include "app/views/common/SelectedBtns.h"
#include "app/views/rank/RankCell.h"
#include "app/views/rank/RankLayer.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"
#include "game/dialogs/DialogFixture.h"

namespace {

using nlohmann::json;
using Board = GameConfig::rankTag;

// Entries with this uid are the signed-in player's; the other uids used below must differ from it
// to be drawn as ordinary rows.
constexpr long long kPlayer = 42;

// A null nickname leaves the key out of the entry altogether, which is not the same as sending an
// empty name. The icon "2" is what makes a row show the head picture h2.png.
json entry(long long uid, int place, double score, const char* nickname = "飞行员") {
  json e = {{"uid", uid}, {"score", score}, {"ranking", place}, {"icon", "2"}};
  if (nickname) e["nickname"] = nickname;
  return e;
}

class LeaderboardTest : public DialogFixture {
 protected:
  // The base set-up runs first, then the user id is stored before any board opens, so that rows
  // can be matched against it while they are built.
  void SetUp() override {
    DialogFixture::SetUp();
    appModel->getUserInfoModel()->setUserInfo({{"id", kPlayer}});
  }
  // The board as the menu's leaderboard button opens it with this answer.
  // (Lists as vectors: a braced single entry would otherwise be taken for the entry itself.)
  std::shared_ptr<RankLayer> open(const std::vector<json>& top, const std::vector<json>& near) {
    // The answer must be in place before the request goes out; request() returns once the exchange
    // is finished, so board() then reads the result of this answer.
    answerWith({{"rankTop", top}, {"rankUser", near}});
    request([] { netRankUserInfo::rankUserInfoRequest(Board::kRankScore); });
    return board();
  }
  // Asks the mediator anew on each call, so it gives null before a board is opened and after it is
  // closed.
  std::shared_ptr<RankLayer> board() const { return mediator<RankMediator>("RankMediator")->getRankLayer(); }
  // Needs an open board, since the layer is dereferenced; at() throws on an index past the last
  // tab.
  std::shared_ptr<engine::MenuItemSprite> tab(std::size_t index) const {
    return board()->getTabs()->getBtnContaniers().at(index);
  }

  // The rows drawn, top to bottom, and where the divider is.
  static std::vector<std::shared_ptr<RankCell>> rows(const RankLayer& layer) {
    std::vector<std::shared_ptr<RankCell>> out;
    // The divider is a child of the same container, so the cast picks out the rows. Their order is
    // that of the child list, which the position checks of the first test tie to top-to-bottom.
    for (auto& child : layer.getContainNode()->getChildren())
      if (auto row = std::dynamic_pointer_cast<RankCell>(child)) out.push_back(row);
    return out;
  }
  // The divider is recognised by its picture, as it is a plain sprite among the rows; null means
  // it was not drawn.
  static std::shared_ptr<engine::Sprite> divider(const RankLayer& layer) {
    for (auto& child : layer.getContainNode()->getChildren())
      if (auto s = std::dynamic_pointer_cast<engine::Sprite>(child); s && s->getPath() == "Rank/bg_line.png") return s;
    return nullptr;
  }
  // The first label found is taken for the nickname. The fallback text keeps a row without a label
  // apart from one whose label is empty.
  static std::string nickName(const RankCell& row) {
    for (auto& child : row.getChildren())
      if (auto label = std::dynamic_pointer_cast<engine::Label>(child)) return label->getString();
    return "(no label)";
  }
};

TEST_F(LeaderboardTest, TheFirstOpeningDrawsTheScoreBoardTopDividerAndNeighbours) {
  auto layer = open({entry(7, 1, 900), entry(8, 2, 800)}, {entry(9, 14, 120), entry(kPlayer, 15, 110)});
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->getPanel()->getPath(), "Rank/bg_rank.png");
  EXPECT_EQ(layer->getContainNode()->getContentSize(), (engine::Size{554, 894}));
  EXPECT_EQ(layer->getTabs()->getSelectedIndex(), RankLayer::kScoreTab);
  EXPECT_EQ(tab(RankLayer::kScoreTab)->getNormalImage()->getPath(), "Rank/btn_score_pre.png");
  EXPECT_EQ(tab(RankLayer::kGoldTab)->getNormalImage()->getPath(), "Rank/btn_gold_normal.png");

  auto drawn = rows(*layer);
  ASSERT_EQ(drawn.size(), 4u);
  // Rows hang from the top of the area, 12 apart; the divider comes after the top list and the
  // neighbours 30 below it.
  const float row = drawn[0]->getContentSize().height;
  // The area is 554 wide, so 277 is its middle. With a row height of 100, for example, the top
  // rows would sit at 894 and 782, the divider at 670 and the neighbours at 640 and 528.
  EXPECT_EQ(drawn[0]->getPosition(), (engine::Vec2{277, 894}));
  EXPECT_EQ(drawn[1]->getPositionY(), 894 - (row + 12));
  ASSERT_TRUE(divider(*layer));
  EXPECT_EQ(divider(*layer)->getPositionY(), 894 - 2 * (row + 12));
  EXPECT_EQ(drawn[2]->getPositionY(), 894 - 2 * (row + 12) - 30);
  EXPECT_EQ(drawn[3]->getPositionY(), 894 - 3 * (row + 12) - 30);
  // Metres on the score board.
  EXPECT_TRUE(shows(*drawn[2], "Rank/num1/m.png"));
  EXPECT_FALSE(shows(*drawn[2], "Shop/icon_star.png"));
  EXPECT_TRUE(shows(*drawn[0], "Information/head_big/h2.png"));
}

TEST_F(LeaderboardTest, TheOwnRowHasItsBackgroundAndDigitsInBothLists) {
  auto layer = open({entry(kPlayer, 1, 900), entry(8, 2, 800)}, {entry(kPlayer, 1, 900), entry(8, 2, 800)});
  ASSERT_TRUE(layer);
  auto drawn = rows(*layer);
  ASSERT_EQ(drawn.size(), 4u);
  // Rows 0 and 1 come from the top list, 2 and 3 from the neighbours. The player leads both lists,
  // so the even rows are the own ones, with num2 digits, and the odd rows use num1.
  for (std::size_t i : {0u, 2u}) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(drawn[i]->isOwnRow());
    EXPECT_EQ(drawn[i]->getBackGround()->getPath(), "Rank/frame_ziji.png");
    EXPECT_TRUE(shows(*drawn[i], "Rank/num2/9.png"));
    EXPECT_TRUE(shows(*drawn[i], "Rank/num2/m.png"));
  }
  for (std::size_t i : {1u, 3u}) {
    EXPECT_EQ(drawn[i]->getBackGround()->getPath(), "Rank/frame_pm.png");
    EXPECT_TRUE(shows(*drawn[i], "Rank/num1/8.png"));
    EXPECT_FALSE(shows(*drawn[i], "Rank/num2/m.png"));
  }
}

TEST_F(LeaderboardTest, PlacesOneToThreeHaveMedalsAndTheRestANumberedFrame) {
  struct Case {
    int place;
    std::string headFrame;
    std::string medal;  // "" for the numbered frame
    std::vector<std::string> digits;
  };
  const std::vector<Case> cases = {
      {1, "Rank/head_bg1.png", "Rank/icon_1.png", {}},
      {2, "Rank/head_bg2.png", "Rank/icon_2.png", {}},
      {3, "Rank/head_bg3.png", "Rank/icon_3.png", {}},
      {4, "Rank/head_bg4.png", "", {"Rank/num3/4.png"}},
      {27, "Rank/head_bg4.png", "", {"Rank/num3/2.png", "Rank/num3/7.png"}},
      {0, "Rank/head_bg4.png", "", {}},  // no place sent: the frame stays empty
  };
  std::vector<json> top;
  // The uids run from 100 to 127 and so never equal the player's 42, which keeps every row an
  // ordinary one.
  for (auto& c : cases) top.push_back(entry(100 + c.place, c.place, 1000 - c.place));
  auto layer = open(top, {});
  ASSERT_TRUE(layer);
  auto drawn = rows(*layer);
  ASSERT_EQ(drawn.size(), cases.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    // Finds the row by its place instead of its index, so the check does not depend on the order
    // of drawing.
    auto row = std::find_if(drawn.begin(), drawn.end(), [&](auto& r) { return r->getRankNum() == c.place; });
    ASSERT_NE(row, drawn.end());
    const auto all = pictures(**row);
    EXPECT_TRUE(shows(**row, c.headFrame));
    // The other three head frames must be absent, so a row that draws two frames on top of each
    // other fails.
    for (int other = 1; other <= 4; ++other)
      if ("Rank/head_bg" + std::to_string(other) + ".png" != c.headFrame) {
        EXPECT_FALSE(shows(**row, "Rank/head_bg" + std::to_string(other) + ".png"));
      }
    EXPECT_EQ(shows(**row, "Rank/frame_paiming.png"), c.medal.empty());
    if (!c.medal.empty()) {
      EXPECT_TRUE(shows(**row, c.medal));
    }
    // The place has its own digit folder, which keeps the score's digits out of this list. Order
    // counts in the comparison: 27 has to give 2 and then 7.
    std::vector<std::string> placeDigits;
    for (auto& p : all)
      if (p.rfind("Rank/num3/", 0) == 0) placeDigits.push_back(p);
    EXPECT_EQ(placeDigits, c.digits);
  }
}

// A value of four digits and its sign end before the place column on both boards.
TEST_F(LeaderboardTest, FourDigitValuesStayClearOfThePlace) {
  auto layer = open({entry(7, 1, 8888)}, {entry(kPlayer, 12, 8888)});
  ASSERT_TRUE(layer);
  // Each pass measures the board on show and then taps the gold tab, so the first pass sees scores
  // and the second sees gold. The loop value itself just labels a failure.
  for (int board : {Board::kRankScore, Board::kRankGold}) {
    SCOPED_TRACE(board);
    for (auto& row : rows(*layer)) {
      // The value's end starts at 0, so a row in which no value part is recognised fails the check
      // that it is above 0.
      float valueEnd = 0, placeStart = 1e9f;
      for (auto& part : row->getChildren()) {
        // The anchor is the share of the width lying left of the position: at x 200 with anchor
        // 0.5 and width 80, the part spans 160 to 240.
        const float left = part->getPositionX() - part->getAnchorPoint().x * part->getContentSize().width;
        const float right = left + part->getContentSize().width;
        const auto picture = part->dumpPicture();
        if (std::dynamic_pointer_cast<NumGroup>(part) || picture.find("/m.png") != std::string::npos)
          valueEnd = std::max(valueEnd, right);
        if (picture == "Rank/frame_paiming.png" || picture.rfind("Rank/icon_", 0) == 0) placeStart = left;
      }
      EXPECT_GT(valueEnd, 0);
      EXPECT_LE(valueEnd, placeStart);
    }
    answerWith({{"rankTop", json::array({entry(7, 1, 8888)})}, {"rankUser", json::array({entry(kPlayer, 12, 8888)})}});
    tapAndAwait(tab(RankLayer::kGoldTab));
  }
}

TEST_F(LeaderboardTest, EmptyListsLeaveTheDividerAtTheTopAndNothingBelowIt) {
  auto layer = open({}, {});
  ASSERT_TRUE(layer);
  EXPECT_TRUE(rows(*layer).empty());
  ASSERT_TRUE(divider(*layer));
  EXPECT_EQ(divider(*layer)->getPositionY(), 894);
  // The one child left is the divider itself.
  EXPECT_EQ(layer->getContainNode()->getChildren().size(), 1u);
}

TEST_F(LeaderboardTest, AnEntryWithoutANicknameShowsAnEmptyLabel) {
  auto layer = open({entry(7, 1, 900, nullptr)}, {entry(kPlayer, 2, 10)});
  ASSERT_TRUE(layer);
  auto drawn = rows(*layer);
  ASSERT_EQ(drawn.size(), 2u);
  // An empty string here proves that the label exists; a row without one would give "(no label)".
  EXPECT_EQ(nickName(*drawn[0]), "");
  EXPECT_EQ(nickName(*drawn[1]), "飞行员");
}

TEST_F(LeaderboardTest, TabsAskForTheirBoardAndTheAnswerRedrawsInPlace) {
  auto layer = open({entry(7, 1, 900)}, {entry(kPlayer, 2, 100)});
  ASSERT_TRUE(layer);
  // Holding these pointers keeps the old rows alive after the redraw, so that their missing parent
  // can be checked below.
  const auto scoreRows = rows(*layer);

  // Gold: stars and value, drawn into the same screen.
  answerWith(
      {{"rankTop", json::array({entry(kPlayer, 1, 5000)})}, {"rankUser", json::array({entry(kPlayer, 1, 5000)})}});
  auto gold = tapAndAwait(tab(RankLayer::kGoldTab));
  EXPECT_EQ(gold["route"], "/kwo/ranking");
  EXPECT_EQ(gold["payload"], (json{{"type", Board::kRankGold}}));
  // The same layer object must still be on show: a tab's answer replaces the rows inside it, not
  // the dialog.
  EXPECT_EQ(board(), layer);
  EXPECT_EQ(dialogsShown(), 1u);
  EXPECT_EQ(layer->getTabs()->getSelectedIndex(), RankLayer::kGoldTab);
  auto drawn = rows(*layer);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_TRUE(shows(*drawn[0], "Shop/icon_star.png"));
  EXPECT_TRUE(shows(*drawn[0], "Rank/num2/5.png"));
  EXPECT_FALSE(shows(*drawn[0], "Rank/num2/m.png"));
  EXPECT_FALSE(scoreRows[0]->getParent());

  // The selected tab tapped again asks again and redraws the same board.
  answerWith({{"rankTop", json::array({entry(kPlayer, 1, 6000)})}, {"rankUser", json::array()}});
  auto again = tapAndAwait(tab(RankLayer::kGoldTab));
  EXPECT_EQ(again["payload"], (json{{"type", Board::kRankGold}}));
  drawn = rows(*layer);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_TRUE(shows(*drawn[0], "Rank/num2/6.png"));
  EXPECT_TRUE(shows(*drawn[0], "Shop/icon_star.png"));

  // And back to the score board.
  answerWith({{"rankTop", json::array({entry(7, 1, 900)})}, {"rankUser", json::array()}});
  auto score = tapAndAwait(tab(RankLayer::kScoreTab));
  EXPECT_EQ(score["payload"], (json{{"type", Board::kRankScore}}));
  EXPECT_TRUE(shows(*rows(*layer)[0], "Rank/num1/m.png"));
  // One sound for each of the three tab taps; the opening was requested directly, without a tap,
  // and adds none.
  EXPECT_EQ(soundsPlayed(), (std::vector<std::string>(3, AppRes::BG_ADD_POWER)));
}

TEST_F(LeaderboardTest, AFailedTabRequestKeepsTheBoardWithTheTappedTabSelected) {
  auto layer = open({entry(7, 1, 900)}, {entry(kPlayer, 2, 100)});
  ASSERT_TRUE(layer);
  const auto before = rows(*layer);
  answerAll(500, "");
  // The tab is selected by the tap, not by the answer, so the selection moves to gold although the
  // score rows stay.
  tapAndAwait(tab(RankLayer::kGoldTab));
  EXPECT_EQ(board(), layer);
  // Compares pointers, so the rows must be the very same objects, not equal ones drawn again.
  EXPECT_EQ(rows(*layer), before);
  EXPECT_EQ(layer->getTabs()->getSelectedIndex(), RankLayer::kGoldTab);
  EXPECT_FALSE(lockShown());
}

TEST_F(LeaderboardTest, ATabEventWithoutAScreenAsksForNothing) {
  // No board has been opened in this test, so the event finds no layer to act for.
  EXPECT_TRUE(sendsNothing([] {
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_SWITCH_RANK_BTN,
                                         {{"className", "RankLayer"}, {"property", "gold"}});
  }));
  EXPECT_FALSE(board());
}

TEST_F(LeaderboardTest, TheCloseButtonTakesTheBoardAway) {
  auto layer = open({entry(7, 1, 900)}, {entry(kPlayer, 2, 100)});
  ASSERT_TRUE(layer);
  tapNode(layer->getCloseButton());
  EXPECT_FALSE(board());
  EXPECT_EQ(dialogsShown(), 0u);
  EXPECT_EQ(soundsPlayed(), std::vector<std::string>{AppRes::BUTTON_CLOSE});
  // A later answer opens a fresh board on the score list.
  auto reopened = open({entry(7, 1, 900)}, {});
  ASSERT_TRUE(reopened);
  // The old layer is still held here, so its address cannot be reused and a different pointer
  // really means a new board.
  EXPECT_NE(reopened, layer);
  EXPECT_EQ(reopened->getTabs()->getSelectedIndex(), RankLayer::kScoreTab);
}

}  // namespace
