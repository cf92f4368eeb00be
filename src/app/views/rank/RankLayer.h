#pragma once
#include <memory>
#include <vector>

#include "app/model/RankRecord.h"
#include "app/views/common/ModalLayer.h"

namespace engine {
class MenuItemSprite;
}  // namespace engine
class SelectedBtns;

// The leaderboard: the panel, the score and gold tabs, and the row area that shows the top of
// the board, a divider, then the rows around the player. A board is redrawn in place from the
// model's lists on every answer.
class RankLayer : public ModalLayer {
 public:
  static constexpr float kRowAreaWidth = 554;
  static constexpr float kRowAreaHeight = 894;
  static constexpr float kRowGap = 12;
  static constexpr float kDividerGap = 30;
  static constexpr float kTabGap = 20;
  // The tabs, left to right.
  static constexpr std::size_t kScoreTab = 0;
  static constexpr std::size_t kGoldTab = 1;

  static std::shared_ptr<RankLayer> create();
  const char* className() const override { return "RankLayer"; }

  void addScoreRankLayer();
  void addGoldRankLayer();

  const std::shared_ptr<engine::Node>& getContainNode() const { return containNode; }
  const std::shared_ptr<SelectedBtns>& getTabs() const { return tabs_; }
  const std::shared_ptr<engine::MenuItemSprite>& getCloseButton() const { return close_; }
  const std::vector<RankRecord>& getTopUserInfo() const { return topUserInfo; }
  const std::vector<RankRecord>& getNearUserInfo() const { return nearUserInfo; }

 private:
  void build();
  void addCloseButton();
  void addTabs();
  void drawBoard(int rankType);
  float addRows(const std::vector<RankRecord>& rows, int rankType, float top);

  std::shared_ptr<engine::Node> containNode;
  std::shared_ptr<SelectedBtns> tabs_;
  std::shared_ptr<engine::MenuItemSprite> close_;
  std::vector<RankRecord> topUserInfo;
  std::vector<RankRecord> nearUserInfo;
};
