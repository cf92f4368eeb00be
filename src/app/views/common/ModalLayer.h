#pragma once
#include <memory>
#include <string>

#include "engine/ui/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace engine

// A full-screen dialog: it claims every touch, so nothing beneath reacts, darkens the screen,
// and holds one panel picture centred and scaled by the window's fit scale.
class ModalLayer : public engine::Layer {
 public:
  static constexpr float kShadeOpacity = 160.65f;
  const std::shared_ptr<engine::Sprite>& getPanel() const { return backGround; }

 protected:
  // Call once the layer is held by a shared_ptr.
  void initModal(const std::string& panelPicture);
  std::shared_ptr<engine::Sprite> backGround;

 private:
  std::shared_ptr<engine::EventListenerTouchOneByOne> touchGuard_;
};
