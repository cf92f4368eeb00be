#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// A short message near the top of the screen that rises, fades and removes itself after 3 s.
// The caller adds it to the tip band.
class CommonTip : public engine::Layer {
 public:
  static constexpr float kFontSize = 32;
  // Above the titles that dialogs carry at their top edge (the shop's, the calendar's), which
  // end about 125 units below the top of the screen, and rising only a little so as not to
  // cross them.
  static constexpr float kBelowTop = 80;
  static constexpr float kRise = 60;

  static std::shared_ptr<CommonTip> create(const std::string& text,
                                           std::optional<engine::Color3B> color = std::nullopt);
  const char* className() const override { return "CommonTip"; }
  const std::shared_ptr<engine::Label>& getLabel() const { return label_; }
  const std::shared_ptr<engine::Sprite>& getBackground() const { return background_; }

 private:
  void init(const std::string& text, engine::Color3B color);
  std::shared_ptr<engine::Label> label_;
  std::shared_ptr<engine::Sprite> background_;
};
