#pragma once
#include <memory>
#include <string>

#include "engine/app/Window.h"

struct SDL_Window;
struct _SDL_GameController;

namespace engine {

class SdlRenderer;

// An SDL window: on the screen (resizable, with a game pad if one is plugged in), or hidden
// for screenshots, drawn by the software renderer so they compare pixel for pixel.
class SdlWindow : public Window {
 public:
  // Null with the reason in error when no window can be had.
  static std::unique_ptr<SdlWindow> open(bool offscreen, int designWidth, int designHeight, std::string& error);
  ~SdlWindow() override;
  std::unique_ptr<Director> createDirector() override;
  void pollEvents(Director& director, WindowListener& listener) override;

 private:
  explicit SdlWindow(SDL_Window* window);
  Vec2 toDesign(const Director& director, int px, int py) const;

  SDL_Window* window_;
  std::unique_ptr<SdlRenderer> renderer_;  // until the director takes it
  bool mouseDown_ = false;
  _SDL_GameController* pad_ = nullptr;
};

}  // namespace engine
