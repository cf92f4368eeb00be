/*
 * Shows the leaderboard panel with its tabs and fills the row area on request. build() makes the
 * panel, an empty row area, the close button and the tabs, but draws no rows. A tab tap only sends
 * an event; the rows change when addScoreRankLayer() or addGoldRankLayer() is called. Both end in
 * drawBoard(), which takes the model's current lists and lays them from the top down through
 * addRows().
 */
#include "app/views/rank/RankLayer.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/AppRes.h"
#include "app/core/AppUtil.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/RankModel.h"
#include "app/views/common/DialogParts.h"
#include "app/views/common/SelectedBtns.h"
#include "app/views/rank/RankCell.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

namespace {
// The close button's centre in from the panel's top-right corner, by shares of its own size.
constexpr engine::Vec2 kCloseInset{0.3f, 0.3f};
constexpr engine::Vec2 kTabsPlace{34, 885};

std::function<void()> switchTo(const char* property) {
  // Captures the bare pointer, not a copy of the text, so the argument must outlive the button;
  // the string literals passed by addTabs() do.
  return [property] {
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_SWITCH_RANK_BTN,
                                         {{"className", "RankLayer"}, {"property", property}});
  };
}
}  // namespace

std::shared_ptr<RankLayer> RankLayer::create() {
  auto layer = std::make_shared<RankLayer>();
  layer->build();
  return layer;
}

void RankLayer::build() {
  initModal("Rank/bg_rank.png");
  const engine::Size panel = backGround->getContentSize();
  // The rows are laid from the top; the area neither scrolls nor clips.
  containNode = engine::Node::create();
  containNode->setContentSize({kRowAreaWidth, kRowAreaHeight});
  containNode->setAnchorPoint({0.5f, 0});
  // The area stands on the panel's bottom edge, so a y of kRowAreaHeight inside it is its top.
  containNode->setPosition(panel.width / 2, 0);
  backGround->addChild(containNode);
  addCloseButton();
  addTabs();
}

void RankLayer::addCloseButton() {
  const engine::Size panel = backGround->getContentSize();
  close_ = AppUtil::getClickGrayButton("Common/btn_close.png");
  close_->setScale(kCloseButtonScale);
  const engine::Size size = close_->getContentSize();
  // A button 100 units wide has its centre 30 in from the right edge.
  close_->setPosition(panel.width - size.width * kCloseInset.x, panel.height - size.height * kCloseInset.y);
  close_->setCallback([](engine::MenuItem&) {
    sendButtonClick(AppRes::BUTTON_CLOSE, {{"className", "RankLayer"}, {"action", "close"}});
  });
  backGround->addChild(engine::Menu::create({close_}));
}

void RankLayer::addTabs() {
  tabs_ = SelectedBtns::create({{"Rank/btn_score_normal.png", "Rank/btn_score_pre.png", switchTo("score")},
                                {"Rank/btn_gold_normal.png", "Rank/btn_gold_pre.png", switchTo("gold")}},
                               kTabGap);
  tabs_->setPosition(kTabsPlace.x, kTabsPlace.y);
  tabs_->selectBtn(kScoreTab);
  backGround->addChild(tabs_);
}

void RankLayer::addScoreRankLayer() { drawBoard(GameConfig::rankTag::kRankScore); }

void RankLayer::addGoldRankLayer() { drawBoard(GameConfig::rankTag::kRankGold); }

void RankLayer::drawBoard(int rankType) {
  // Both boards read the same two lists, and rankType only changes how the rows are drawn. The
  // model must therefore already hold the lists of the board asked for.
  const auto* model = appModel->getRankModel();
  topUserInfo = model->getTopUsersRankInfo();
  nearUserInfo = model->getNearUserRankInfo();
  // Clears the old rows and divider, which would otherwise stay under the new ones.
  containNode->removeAllChildren();

  float y = addRows(topUserInfo, rankType, kRowAreaHeight);
  auto divider = engine::Sprite::create("Rank/bg_line.png");
  divider->setAnchorPoint({0.5f, 1});
  divider->setPosition(kRowAreaWidth / 2, y);
  containNode->addChild(divider);
  // The gap counts from the divider's top edge. Three top rows 90 high bring y to 894 - 3 * 102 =
  // 588, so the near rows start at 558.
  addRows(nearUserInfo, rankType, y - kDividerGap);
}

float RankLayer::addRows(const std::vector<RankRecord>& rows, int rankType, float top) {
  for (const auto& record : rows) {
    auto row = RankCell::create(record, rankType);
    row->setAnchorPoint({0.5f, 1});
    row->setPosition(kRowAreaWidth / 2, top);
    containNode->addChild(row);
    // The gap follows the last row too, so the returned value is where the next item can start. An
    // empty list returns top unchanged.
    top -= row->getContentSize().height + kRowGap;
  }
  return top;
}
