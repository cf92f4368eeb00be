#pragma once
#include "engine/app/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "support/GameHarness.h"

// The world point at the middle of a node's content box: where a player's finger lands on it.
inline engine::Vec2 centreOf(const engine::Node& node) {
  const engine::Size s = node.getContentSize();
  return node.convertToWorldSpace({s.width / 2, s.height / 2});
}

inline void tapOn(GameHarness& game, const engine::Node& node) {
  const engine::Vec2 p = centreOf(node);
  game.tap(p.x, p.y);
}

// A finger put down at `from`, moved in `steps` frames to `to`, and lifted there.
inline void drag(GameHarness& game, engine::Vec2 from, engine::Vec2 to, int steps) {
  engine::Touch t;
  t.location = t.startLocation = t.previousLocation = from;
  auto& events = game.director().getEventDispatcher();
  events.touchBegan(t, game.director().getRunningScene().get());
  for (int i = 1; i <= steps; ++i) {
    game.step();
    t.previousLocation = t.location;
    t.location = from + (to - from) * (static_cast<float>(i) / steps);
    events.touchMoved(t);
  }
  events.touchEnded(t);
}
