/*
 * Keeps a screen covered by recycling a small grid of tiles. move shifts the tiles and the
 * overhang counters by the same amount, and check then replaces a column or row whose counter has
 * run out, so check belongs after move. The parent owns the sprites and is held by reference, so
 * it must outlive the band.
 */
#include "app/views/game/GameBackgroundBand.h"

#include "engine/ui/Sprite.h"

namespace {
float rowY(const std::array<std::weak_ptr<engine::Sprite>, 2>& column, int row) {
  auto tile = column[row].lock();
  return tile ? tile->getPositionY() : 0;
}
}  // namespace

GameBackgroundBand::GameBackgroundBand(engine::Node& parent, std::string image, int z, float share, engine::Size screen)
    : parent_(parent), image_(std::move(image)), z_(z), share_(share), screen_(screen) {
  auto probe = engine::Sprite::create(image_);
  tile_ = probe->getContentSize();
  const float tw = tile_.width, th = tile_.height, w = screen_.width;
  const float xs[3] = {w / 2 - tw, w / 2, w / 2 + tw};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) tiles_[c][r] = makeTile(xs[c], r * th);
  // With tiles 1000 by 1400 on a 750 by 1280 screen, the top overhang starts at 2800 - 1280 = 1520
  // and each side at 1500 - 375 = 1125.
  height_ = 2 * th - screen_.height;
  left_ = right_ = tw / 2 + tw - w / 2;
}

std::shared_ptr<engine::Sprite> GameBackgroundBand::makeTile(float x, float y) {
  auto tile = engine::Sprite::create(image_);
  tile->setAnchorPoint({0.5f, 0});
  tile->setPosition(x, y);
  parent_.addChild(tile, z_);
  return tile;
}

std::shared_ptr<engine::Sprite> GameBackgroundBand::getTile(Column column, Row row) const {
  return tiles_[column][row].lock();
}

void GameBackgroundBand::move(float dx, float dy) {
  dx *= share_;
  dy *= share_;
  for (auto& column : tiles_)
    for (auto& weak : column)
      if (auto tile = weak.lock()) tile->setPosition(tile->getPosition() + engine::Vec2{dx, dy});
  height_ += dy;
  // Moving right uses up the left overhang and adds to the right one, so their sum stays the same.
  left_ -= dx;
  right_ += dx;
}

void GameBackgroundBand::check() {
  checkLeft();
  checkRight();
  checkHeight();
}

void GameBackgroundBand::removeColumn(Column column) {
  for (auto& weak : tiles_[column])
    if (auto tile = weak.lock()) tile->removeFromParent();
}

void GameBackgroundBand::checkLeft() {
  if (left_ > 0) return;
  // The far column goes first: once its slots are overwritten, the band has no handle left to
  // remove those tiles.
  removeColumn(kRight);
  tiles_[kRight] = tiles_[kMid];
  tiles_[kMid] = tiles_[kLeft];
  // Placed from the counter even when it went below zero, so a long shift still covers the edge.
  const float x = -tile_.width / 2 - left_;
  // kMid already holds the former left column here, so the new tiles take their heights from their
  // neighbours.
  for (int r = 0; r < 2; ++r) tiles_[kLeft][r] = makeTile(x, rowY(tiles_[kMid], r));
  // With tile width 1000, screen width 750 and left_ at -10, the new centre is -490, so the tile
  // ends at 10, where the old column begins. left_ becomes 990 and right_ 3000 - 750 - 990 = 1260.
  left_ = tile_.width + left_;
  right_ = 3 * tile_.width - screen_.width - left_;
}

void GameBackgroundBand::checkRight() {
  if (right_ > 0) return;
  removeColumn(kLeft);
  tiles_[kLeft] = tiles_[kMid];
  tiles_[kMid] = tiles_[kRight];
  const float x = screen_.width + tile_.width / 2 + right_;
  for (int r = 0; r < 2; ++r) tiles_[kRight][r] = makeTile(x, rowY(tiles_[kMid], r));
  right_ = tile_.width + right_;
  left_ = 3 * tile_.width - screen_.width - right_;
}

void GameBackgroundBand::checkHeight() {
  if (height_ > 0) return;
  // This is the upper row's top edge: at screen height 1280 and height_ -5 the new row starts at
  // 1275, leaving no gap.
  const float y = screen_.height + height_;
  for (auto& column : tiles_) {
    if (auto down = column[kDown].lock()) down->removeFromParent();
    column[kDown] = column[kUp];
    float x = 0;
    if (auto up = column[kDown].lock()) x = up->getPositionX();
    column[kUp] = makeTile(x, y);
  }
  height_ = tile_.height + height_;
}
