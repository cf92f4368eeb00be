/*
 * Turns an action's progress into a picture: update maps t to a frame index and changes the
 * sprite's texture only when that index differs from shown_.
 */
#include "engine/ui/Animation.h"

#include <algorithm>

#include "engine/ui/Sprite.h"

namespace engine {

std::shared_ptr<Animation> Animation::create(std::vector<std::string> framePaths, float delayPerUnit) {
  return std::make_shared<Animation>(std::move(framePaths), delayPerUnit);
}

std::shared_ptr<Animate> Animate::create(std::shared_ptr<Animation> animation) {
  return std::make_shared<Animate>(std::move(animation));
}

Animate::Animate(std::shared_ptr<Animation> a) : ActionInterval(a ? a->getDuration() : 0), animation_(std::move(a)) {}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Makes the first update of a repeated run set its picture.
  shown_ = -1;
}

void Animate::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  if (!sprite || !animation_ || animation_->getFrames().empty()) return;
  int n = static_cast<int>(animation_->getFrames().size());
  // With 4 frames, t = 0.5 gives 2; t = 1 gives 4, which the clamp brings back to 3, the last
  // index.
  int frame = std::clamp(static_cast<int>(t * n), 0, n - 1);
  if (frame == shown_) return;
  shown_ = frame;
  sprite->setTexture(animation_->getFrames()[frame]);
}

}  // namespace engine
