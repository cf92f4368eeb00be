#pragma once
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

namespace engine {

// Text in a TrueType font. The family name is resolved to an installed CJK-capable face.
// The node colour tints the text (white by default).
class Label : public Sprite {
 public:
  static std::shared_ptr<Label> createWithSystemFont(const std::string& text, const std::string& family, float size);
  const char* className() const override { return "Label"; }
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setTextColor(Color3B c) { setColor(c); }
  // Wraps lines at this width (0 = one line).
  void setWidth(float w);
  std::string dumpPicture() const override { return {}; }
  std::string dumpText() const override { return text_; }

 private:
  void rebuild();
  std::string text_;
  std::string family_;
  float size_ = 24;
  float wrapWidth_ = 0;
};

}  // namespace engine
