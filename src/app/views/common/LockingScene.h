#pragma once
#include <memory>

#include "engine/ui/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace engine

// The request lock: while a request is out, a turning wheel shows and no touch reaches anything
// below. One instance for the whole game, on the lock band.
class LockingScene : public engine::Layer {
 public:
  static std::shared_ptr<LockingScene> create();
  const char* className() const override { return "LockingScene"; }
  // Each call starts one more turning (6 degrees every 1/60 s), so a second show while shown
  // turns the wheel twice as fast; hide stops them all.
  void show();
  void hide();
  bool isShown() const;
  const std::shared_ptr<engine::Sprite>& getPicture() const { return picture_; }

 private:
  void init();
  std::shared_ptr<engine::Sprite> picture_;
  std::shared_ptr<engine::EventListenerTouchOneByOne> listener_;
};
