#pragma once
#include <memory>
#include <vector>

#include "engine/core/Node.h"

namespace engine {
class Sprite;
}

// A column of collectable stars, stacked from the bottom up, each with its own contact body and
// a tag above GameTags::kStarBase that the run's contact handler recognises.
class GameMoneyList : public engine::Node {
 public:
  static constexpr float kStarGap = 20;

  // A count below 1 gives an empty column.
  static std::shared_ptr<GameMoneyList> create(int starNum);
  const char* className() const override { return "GameMoneyList"; }

  // Removes the star with this tag; the others keep their places. An unknown tag does nothing.
  void deleteDefineTagStar(int tag);
  // The stars still in the column, from the bottom up.
  std::vector<std::shared_ptr<engine::Sprite>> getStarTale() const;

 private:
  void init(int starNum);
  std::vector<std::weak_ptr<engine::Sprite>> starTale;
};
