#pragma once
#include <memory>
#include <string>

#include "engine/app/Window.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace engine {

class Letterbox;
class SdlRenderer;

// An SDL window: on the screen (resizable, the design picture letterboxed in it, with the newest
// game pad plugged in), or hidden for screenshots, drawn by the software renderer so they
// compare pixel for pixel.
class SdlWindow : public Window {
 public:
  // Null with the reason in error when no window can be had. A window on the screen opens where
  // `remembered` says when it still lies on a display (its size replaced by `points` when
  // given), else at `points`, else portrait and as tall as fits.
  static std::unique_ptr<SdlWindow> open(bool offscreen, int designWidth, int designHeight, Size points,
                                         std::string& error, const std::optional<WindowPlacement>& remembered = {});
  ~SdlWindow() override;
  std::unique_ptr<Director> createDirector() override;
  void pollEvents(Director& director, WindowListener& listener) override;
  void toggleFullscreen() override;
  std::optional<WindowPlacement> placement() const override;
  // A PNG at a full path; false when it cannot be read.
  bool setIcon(const std::string& pngPath);
  void setTitle(const std::string& title);

 private:
  SdlWindow(SDL_Window* window, int designWidth, int designHeight);
  Letterbox letterbox() const;
  void fitDirector(Director& director);
  void padAdded(int deviceIndex);
  void padRemoved(int instanceId, WindowListener& listener);
  void windowEvent(int event, WindowListener& listener);
  void keyEvent(const SDL_Event& e, WindowListener& listener);
  void padEvent(const SDL_Event& e, WindowListener& listener);
  // The left button is the finger; the pointer's place across the window steers.
  void mouseEvent(const SDL_Event& e, const Letterbox& box, WindowListener& listener);
  void rememberWindowed();

  SDL_Window* window_;
  int designWidth_, designHeight_;
  std::unique_ptr<SdlRenderer> renderer_;  // until the director takes it
  Size fittedOutput_;                      // output pixels when the director was last fitted
  bool offscreen_ = false;
  WindowPlacement windowed_;  // the place and size before going fullscreen
  bool mouseDown_ = false;
  _SDL_GameController* pad_ = nullptr;
  int padId_ = -1;
};

}  // namespace engine
