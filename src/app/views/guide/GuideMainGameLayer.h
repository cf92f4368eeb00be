#pragma once
#include <memory>
#include <string>

#include "engine/ui/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
}

// One guide picture, full height from the bottom-left corner. It takes every touch; the end of a
// touch asks for the next picture.
class GuideMainGameLayer : public engine::Layer {
 public:
  static std::shared_ptr<GuideMainGameLayer> create(const std::string& picture);
  const char* className() const override { return "GuideMainGameLayer"; }

 private:
  void build(const std::string& picture);
  std::shared_ptr<engine::EventListenerTouchOneByOne> listener_;
};
