/*
 * Builds a column of tagged stars with static bodies, then takes stars out by tag. The node tree
 * owns the stars, while starTale holds weak references in bottom-up order, so a star removed
 * elsewhere just drops out of lookups.
 */
#include "app/views/game/GameMoneyList.h"

#include <algorithm>

#include "app/views/game/GameTags.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Sprite.h"

std::shared_ptr<GameMoneyList> GameMoneyList::create(int starNum) {
  auto list = std::make_shared<GameMoneyList>();
  list->init(std::max(starNum, 0));
  return list;
}

void GameMoneyList::init(int starNum) {
  float width = 0, bottom = 0;
  for (int i = 1; i <= starNum; ++i) {
    auto star = engine::Sprite::create("Shop/icon_star.png");
    engine::Size size = star->getContentSize();
    // Counting starts at 1, so the lowest star has kStarBase + 1 and none carries the bare base
    // value.
    star->setTag(GameTags::kStarBase + i);
    star->setAnchorPoint({0.5f, 0});
    star->setPosition(size.width / 2, bottom);
    addChild(star);
    auto body = engine::PhysicsBody::createBox(size);
    body->setDynamic(false);
    body->setBitmasks(1, 1, 1);
    star->setPhysicsBody(body);
    starTale.push_back(star);
    width = size.width;
    bottom += size.height + kStarGap;
  }
  // Removes the gap above the top star: three stars 50 high give 3 * 50 + 2 * 20 = 190.
  setContentSize({width, starNum > 0 ? bottom - kStarGap : 0});
}

void GameMoneyList::deleteDefineTagStar(int tag) {
  auto it = std::find_if(starTale.begin(), starTale.end(), [tag](const std::weak_ptr<engine::Sprite>& w) {
    auto star = w.lock();
    return star && star->getTag() == tag;
  });
  if (it == starTale.end()) return;
  if (auto star = it->lock()) star->removeFromParent();
  starTale.erase(it);
}

std::vector<std::shared_ptr<engine::Sprite>> GameMoneyList::getStarTale() const {
  std::vector<std::shared_ptr<engine::Sprite>> out;
  for (const auto& w : starTale)
    if (auto star = w.lock()) out.push_back(star);
  return out;
}
