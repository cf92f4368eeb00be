/*
 * Stacks chevron groups into one strip and sizes the node to their total height, so the strip can
 * be placed and measured as a whole.
 */
#include "app/views/game/GameLineReward.h"

#include <algorithm>

#include "app/views/game/GameLIneSingleReward.h"

std::shared_ptr<GameLineReward> GameLineReward::create(int groupCount, float gap) {
  auto track = std::make_shared<GameLineReward>();
  track->init(std::max(groupCount, 0), gap);
  return track;
}

void GameLineReward::init(int groupCount, float gap) {
  float width = 0, bottom = 0;
  for (int i = 0; i < groupCount; ++i) {
    auto group = GameLIneSingleReward::create(GameLIneSingleReward::kRunSpacing);
    group->setAnchorPoint({0, 0});
    group->setPosition(0, bottom);
    addChild(group);
    width = group->getContentSize().width;
    bottom += group->getContentSize().height + gap;
  }
  // The loop leaves a gap above the last group, which is taken off here; an empty track keeps
  // height 0.
  setContentSize({width, groupCount > 0 ? bottom - gap : 0});
}
