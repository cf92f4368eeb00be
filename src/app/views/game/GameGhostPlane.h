#pragma once
#include <memory>

#include "engine/core/Geometry.h"

namespace engine {
class Sprite;
}

// A translucent decorative plane that crosses the screen along the current segment's slope,
// rising from the bottom or sinking from the top. It carries no body and touches nothing.
class GameGhostPlane {
 public:
  // Everything a ghost's flight follows from: its draw n (1..100), the angle of the segment the
  // plane is in, its start x, the plane's speed per tick and the tick length.
  struct Flight {
    int planeType = 1;     // 1..9
    int side = 1;          // +1 rises from the bottom, -1 sinks from the top
    float speedShare = 0;  // its vertical speed as a share of the plane's
    float rotation = 0;    // 90 - segment angle: nose along the segment
    engine::Vec2 start;
    engine::Vec2 travel;
    float duration = 0;
  };
  static Flight plan(int n, float segmentAngle, float startX, engine::Size screen, float moveSpeed, float updateSpeed);
  // +1 rises from the bottom, -1 sinks from the top.
  static int sideOf(int n) { return n > 50 ? 1 : -1; }
  // Start x on the side away from which the segment leans; `m` (0..100) places a ghost of a
  // straight segment within the middle third.
  static float initPositionX(int side, float segmentAngle, int m, float screenWidth);

  // The ghost with its flame (effect picture `flameEffect`), flying and removing itself at the
  // end; the caller adds it to the layer.
  static std::shared_ptr<engine::Sprite> create(const Flight& flight, int flameEffect);
};
