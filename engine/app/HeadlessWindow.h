#pragma once
#include "engine/app/Window.h"

namespace engine {

// No screen and no input of its own: the frame is the design size and nothing is drawn.
class HeadlessWindow : public Window {
 public:
  HeadlessWindow(int designWidth, int designHeight) : width_(designWidth), height_(designHeight) {}
  std::unique_ptr<Director> createDirector() override;
  void pollEvents(Director&, WindowListener&) override {}

 private:
  int width_, height_;
};

}  // namespace engine
