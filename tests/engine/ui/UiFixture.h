/*
 * Adds the test resources and one simulated finger to the headless engine fixture. Touches go
 * straight to the director's event dispatcher, and a press must come before moves and a release.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/FileUtils.h"

// The headless engine with the generated pictures, and a finger.
struct UiFixture : EngineFixture {
  UiFixture() { engine::FileUtils::setResourceRoot(UPDRAFT_TEST_RES_DIR); }

  engine::EventDispatcher& events() { return director.getEventDispatcher(); }

  void down(engine::Vec2 p) {
    touch_ = {};
    touch_.location = touch_.startLocation = touch_.previousLocation = p;
    events().touchBegan(touch_, scene.get());
  }
  void move(engine::Vec2 p) {
    // The old location is saved before it is overwritten, so listeners can work out the distance
    // moved.
    touch_.previousLocation = touch_.location;
    touch_.location = p;
    events().touchMoved(touch_);
  }
  void up() { events().touchEnded(touch_); }
  void tap(engine::Vec2 p) {
    down(p);
    up();
  }
  // A drag in `steps` moves, one per frame.
  void drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    down(from);
    // Counting from 1 makes the last move land on `to`: 400 to 700 in three steps gives 500, 600,
    // 700. The finger stays down until the caller lifts it.
    for (int i = 1; i <= steps; ++i) {
      frames(1);
      move(from + (to - from) * (static_cast<float>(i) / steps));
    }
  }

 private:
  engine::Touch touch_;
};
