#pragma once
#include <memory>

class GameAirPlane;
class GameLayer;

// The afterimage burst of a boost: a snapshot of the plane with its flame, copied three times in
// cyan, white and red, growing and fading around the plane.
class GameAfterimage {
 public:
  // The source of the snapshot: the plane as it looks now, with the flame of `flameLevel`.
  static std::shared_ptr<GameAirPlane> addSpeedUpShaderIcon(GameLayer& layer, int flameLevel);
  // The three copies of `source`; the source itself is done with once drawn.
  static void addSpeedUpShader(GameLayer& layer, GameAirPlane& source);
  static void getShaderRGBValue(int i, unsigned char& r, unsigned char& g, unsigned char& b);
  static float getShaderScaleValue(int i);
};
