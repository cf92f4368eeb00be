#pragma once
#include <memory>

#include "engine/core/Node.h"

namespace engine {

// A full-screen container, anchored at its bottom-left corner.
class Layer : public Node {
 public:
  static std::shared_ptr<Layer> create();
  Layer();
  const char* className() const override { return "Layer"; }
};

// A layer filled with one colour; its opacity is the colour's alpha.
class LayerColor : public Layer {
 public:
  static std::shared_ptr<LayerColor> create(Color4B color);
  static std::shared_ptr<LayerColor> create(Color4B color, float width, float height);
  const char* className() const override { return "LayerColor"; }
  void draw(class Renderer& renderer, const Affine& toWorld, float alpha) override;
};

}  // namespace engine
