#pragma once

class GameLayer;

// The afterimage burst of a boost: a snapshot of the plane with its flame, copied three times in
// cyan, white and red, growing and fading around the plane.
class GameAfterimage {
 public:
  // The plane as it looks now, with the flame of `flameLevel`.
  static void burst(GameLayer& layer, int flameLevel);
  static void getShaderRGBValue(int i, unsigned char& r, unsigned char& g, unsigned char& b);
  static float getShaderScaleValue(int i);
};
