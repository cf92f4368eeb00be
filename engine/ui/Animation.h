#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"

namespace engine {

// Pictures shown one after another, each for the same time.
class Animation {
 public:
  static std::shared_ptr<Animation> create(std::vector<std::string> framePaths, float delayPerUnit);
  Animation(std::vector<std::string> frames, float delay) : frames_(std::move(frames)), delay_(delay) {}
  const std::vector<std::string>& getFrames() const { return frames_; }
  float getDelayPerUnit() const { return delay_; }
  float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }

 private:
  std::vector<std::string> frames_;
  float delay_;
};

// Plays an animation on a Sprite target: frame i shows from i x delay until the next one.
class Animate : public ActionInterval {
 public:
  static std::shared_ptr<Animate> create(std::shared_ptr<Animation> animation);
  explicit Animate(std::shared_ptr<Animation> a);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  std::shared_ptr<Animation> animation_;
  int shown_ = -1;
};

}  // namespace engine
