#pragma once
#include <memory>
#include <string>

#include "engine/ui/Layer.h"

namespace engine {
class Sprite;
}  // namespace engine

// A full-screen dialog: the dim overlay (which claims every touch, so nothing beneath reacts)
// and one panel picture centred and scaled by the window's fit scale.
class ModalLayer : public engine::Layer {
 public:
  const std::shared_ptr<engine::Sprite>& getPanel() const { return backGround; }

 protected:
  // Call once the layer is held by a shared_ptr.
  void initModal(const std::string& panelPicture);
  std::shared_ptr<engine::Sprite> backGround;
};
