#pragma once
#include <memory>

class GameAirPlane;
struct RunContext;

// The afterimage burst of a boost: a snapshot of the plane with its flame, copied three times in
// cyan, white and red, growing and fading around the plane.
class GameAfterimage {
 public:
  // The source of the snapshot: the plane as it looks now, with the flame of `flameLevel`.
  static std::shared_ptr<GameAirPlane> addSpeedUpShaderIcon(const RunContext& run, int flameLevel);
  // The three copies of `source`; the source itself is done with once drawn.
  static void addSpeedUpShader(const RunContext& run, GameAirPlane& source);
  static void getShaderRGBValue(int i, unsigned char& r, unsigned char& g, unsigned char& b);
  static float getShaderScaleValue(int i);
};
