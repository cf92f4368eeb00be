#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// One endlessly tiling background band of the run: six tiles of one picture in two rows
// (Down, Up) and three columns (Left, Mid, Right), anchored at their bottom centres. Three
// overhang counters say how far the band reaches past the screen's top, left and right edges;
// when one runs out, the far column or the lower row is moved to the other side as fresh tiles.
class GameBackgroundBand {
 public:
  enum Column { kLeft = 0, kMid = 1, kRight = 2 };
  enum Row { kDown = 0, kUp = 1 };

  // Builds the six tiles as children of `parent` at z-order `z`. `share` is the part of the
  // world's shift the band follows (1, or 1/3 for the far band).
  GameBackgroundBand(engine::Node& parent, std::string image, int z, float share, engine::Size screen);

  // Follows the world's shift for this tick, times the band's share.
  void move(float dx, float dy);
  // The Left, Right and Height tests, in this order, each at most once.
  void check();

  float getHeight() const { return height_; }
  float getLeft() const { return left_; }
  float getRight() const { return right_; }
  engine::Size getTileSize() const { return tile_; }
  std::shared_ptr<engine::Sprite> getTile(Column column, Row row) const;

 private:
  std::shared_ptr<engine::Sprite> makeTile(float x, float y);
  void checkLeft();
  void checkRight();
  void checkHeight();
  void removeColumn(Column column);

  engine::Node& parent_;
  std::string image_;
  int z_;
  float share_;
  engine::Size screen_;
  engine::Size tile_;
  // tiles_[column][row]; the layer owns the sprites.
  std::array<std::array<std::weak_ptr<engine::Sprite>, 2>, 3> tiles_;
  float height_ = 0, left_ = 0, right_ = 0;
};
