/*
 * Builds a course wall as a stack of randomly chosen stones inside an inner node. The stack starts
 * at y 0 and each stone's own height sets where the next begins.
 */
#include "app/views/game/GameTrajectory.h"

#include <cmath>
#include <string>

#include "engine/core/Random.h"

std::shared_ptr<GameTrajectory> GameTrajectory::create(float length) {
  auto wall = std::make_shared<GameTrajectory>();
  // Zero replaces NaN, infinite or negative lengths, so the later cast to int gets a finite value.
  wall->init(std::isfinite(length) && length > 0 ? length : 0);
  return wall;
}

void GameTrajectory::init(float length) {
  setContentSize({kWidth, length});
  trajectorySquareSprite = engine::Node::create();
  trajectorySquareSprite->setName("TrajectorySquareSprite");
  trajectorySquareSprite->setContentSize({kWidth, length});
  trajectorySquareSprite->setAnchorPoint({0.5f, 0});
  trajectorySquareSprite->setPosition(kWidth / 2, 0);
  addChild(trajectorySquareSprite);

  const float stoneHeight = engine::Sprite::create("Air/obstacle/bg_stone1.png")->getContentSize().height;
  // The cast drops the fraction: with stones 80 high, a length of 500 gives 6 stones, filling 480.
  // Picture 1 alone sets this count.
  const int count = stoneHeight > 0 ? static_cast<int>(length / stoneHeight) : 0;
  float height = 0;
  for (int i = 0; i < count; ++i) {
    const int k = engine::Random::shared().integer(1, 100) % 3 + 1;
    auto stone = engine::Sprite::create("Air/obstacle/bg_stone" + std::to_string(k) + ".png");
    const float h = stone->getContentSize().height;
    stone->setPosition(kWidth / 2, height + h / 2);
    stone->setRotation(k * 15.0f);
    trajectorySquareSprite->addChild(stone);
    height += h;
  }
}

std::size_t GameTrajectory::getStoneCount() const { return trajectorySquareSprite->getChildren().size(); }
