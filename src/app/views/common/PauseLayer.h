#pragma once
#include <functional>
#include <memory>

#include "engine/ui/Layer.h"

// The pause overlay of a run: the darkened run under a panel with "resume" and "quit". It
// claims every touch; nothing in it moves, since the world it covers stands still.
class PauseLayer : public engine::Layer {
 public:
  static std::shared_ptr<PauseLayer> create(std::function<void()> onResume, std::function<void()> onQuit);
  const char* className() const override { return "PauseLayer"; }

 private:
  void init(std::function<void()> onResume, std::function<void()> onQuit);
};
