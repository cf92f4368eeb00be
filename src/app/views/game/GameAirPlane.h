#pragma once
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/ui/Sprite.h"

// The player's plane: an empty sprite the size of the plane's picture, holding the picture as a
// centred child that carries the plane's body.
class GameAirPlane : public engine::Sprite {
 public:
  static constexpr int kFirstType = 1;
  static constexpr int kLastType = 11;

  // Throws std::out_of_range for a type outside 1 to 11.
  static std::shared_ptr<GameAirPlane> create(int airPlaneType);
  const char* className() const override { return "GameAirPlane"; }

  int getAirPlaneType() const { return airPlaneType; }
  const std::shared_ptr<engine::Sprite>& getAirPlaneSprite() const { return airPlaneSprite; }

  // The looping effect of the top planes (types 8 to 11), added on this plane and returned;
  // nullptr for the other types.
  std::shared_ptr<engine::Sprite> addLoopEffect();

  // The body's points of a plane type around the centre of a picture of the given size.
  static std::vector<engine::Vec2> bodyPoints(int airPlaneType, engine::Size picture);
  static bool hasLoopEffect(int airPlaneType);

 private:
  void init(int type);
  int airPlaneType = kFirstType;
  std::shared_ptr<engine::Sprite> airPlaneSprite;
};
