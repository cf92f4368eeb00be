#pragma once
#include <functional>
#include <memory>

#include "engine/ui/Layer.h"

// The logo of the first scene: the logo clip on phones and tablets, elsewhere the still logo
// on white that fades out. `onFinished` runs once, when the clip completes or the fade ends.
class IntroduceLayer : public engine::Layer {
 public:
  static std::shared_ptr<IntroduceLayer> create(std::function<void()> onFinished);
  explicit IntroduceLayer(std::function<void()> onFinished) : onFinished_(std::move(onFinished)) {}
  const char* className() const override { return "IntroduceLayer"; }

  static constexpr float kStillSeconds = 1.5f;
  static constexpr float kFadeSeconds = 0.5f;

 private:
  void buildStillLogo();
  void buildLogoClip();
  void finish();
  std::function<void()> onFinished_;
};
