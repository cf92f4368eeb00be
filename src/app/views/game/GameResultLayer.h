#pragma once
#include <memory>
#include <vector>

#include "app/model/RankRecord.h"
#include "engine/ui/Layer.h"

namespace engine {
class MenuItemSprite;
}
class CommonActionLabel;

// The end of a run: the score counting up, the best score, the ranks the server sent back for
// the commit, and the buttons to play again, go home, see the tasks or open the extension panel.
class GameResultLayer : public engine::Layer {
 public:
  static constexpr const char* kCountUpKey = "resultCountUp";
  static constexpr float kRankRowBottom = 952;

  static std::shared_ptr<GameResultLayer> create(int currScore, int bestScore);
  GameResultLayer(int score, int best) : currScore(score), bestScore(best) {}
  const char* className() const override { return "GameResultLayer"; }
  void onEnter() override;
  void onExit() override;

  // Lays the rank row from the model's end-of-run ranks, replacing any row shown before.
  void addRankInfo();

  int getViewScore() const { return currViewScore; }
  bool isCounting() const { return counting; }
  const std::shared_ptr<engine::Node>& getRankRow() const { return rankRow; }
  // The buttons by name: "again", "home", "tasks", "settings".
  std::shared_ptr<engine::MenuItemSprite> getButton(const std::string& name) const;

 private:
  void init();
  void addScores();
  void addButtons();
  void countUp();
  int currScore;
  int bestScore;
  int currViewScore = 0;
  int step = 0;
  bool counting = false;
  std::vector<RankRecord> currGameEndRankInfo;
  std::shared_ptr<engine::Node> content;
  std::shared_ptr<engine::Node> rankRow;
  std::shared_ptr<CommonActionLabel> scoreLabel;
  std::shared_ptr<engine::Node> buttons;
};
