#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Layer.h"

namespace engine {
class Label;
}

// The desktop's stand-in for a phone's full-screen advertisement, in the game's own look and
// language: an opaque screen with its title near the top and a countdown near the bottom, so
// that the pause overlay, which comes above it in the middle, covers no text of it. It swallows
// every touch, and after kSeconds of the game's time calls `done` and removes itself.
class SimulatedAd : public engine::Layer {
 public:
  static constexpr int kSeconds = 3;

  static std::shared_ptr<SimulatedAd> create(std::function<void()> done);
  const char* className() const override { return "SimulatedAd"; }
  const std::shared_ptr<engine::Label>& getCountdown() const { return countdown_; }

 private:
  void build(std::function<void()> done);
  std::shared_ptr<engine::Label> addCaption(const std::string& text, float y, float size);
  void showSecondsLeft();

  int secondsLeft_ = kSeconds;
  std::shared_ptr<engine::Label> countdown_;
};
