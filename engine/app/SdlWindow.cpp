#include "engine/app/SdlWindow.h"

#include <SDL.h>

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/platform/TextInput.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::open(bool offscreen, int designWidth, int designHeight, std::string& error) {
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (!offscreen) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = offscreen ? std::string("cannot start SDL's offscreen video driver: ") + SDL_GetError()
                      : std::string("no display available (") + SDL_GetError() +
                            "); to play without a window use: updraft --headless --help";
    return nullptr;
  }
  // With no display SDL quietly falls back to an invisible window: say so instead.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!offscreen && (driver == "offscreen" || driver == "dummy")) {
    error = "no display available; to play without a window use: updraft --headless --help";
    return nullptr;
  }
  int w = designWidth, h = designHeight;
  if (!offscreen) {
    // Portrait 9:16, as tall as fits the screen it opens on.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
      h = std::min(designHeight, static_cast<int>(usable.h * 0.9));
      w = h * 9 / 16;
    }
  }
  Uint32 flags = offscreen ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Window* window = SDL_CreateWindow("Updraft", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> opened(new SdlWindow(window));
  // Screenshots come from the software renderer so they compare pixel for pixel.
  opened->renderer_ = std::make_unique<SdlRenderer>(window, offscreen);
  if (!opened->renderer_->ok()) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    return nullptr;
  }
  return opened;
}

SdlWindow::SdlWindow(SDL_Window* window) : window_(window) {}

SdlWindow::~SdlWindow() {
  renderer_.reset();
  if (pad_) SDL_GameControllerClose(pad_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

std::unique_ptr<Director> SdlWindow::createDirector() {
  auto director = std::make_unique<Director>(std::move(renderer_));
  int pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &pw, &ph);  // kept should the renderer not know its size
  SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &pw, &ph);
  director->setFrameSize(pw, ph);
  return director;
}

Vec2 SdlWindow::toDesign(const Director& director, int px, int py) const {
  auto size = director.getVisibleSize();
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  return {static_cast<float>(px) * size.width / ww, size.height - static_cast<float>(py) * size.height / wh};
}

void SdlWindow::pollEvents(Director& director, WindowListener& listener) {
  using Phase = WindowListener::TouchPhase;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // A focused edit box takes the keyboard first.
    if (TextInput::handleEvent(e)) continue;
    switch (e.type) {
      case SDL_QUIT: listener.onQuit(); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          int pw = 0, ph = 0;
          SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &pw, &ph);
          director.setFrameSize(pw, ph);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          mouseDown_ = true;
          listener.onTouch(Phase::Began, toDesign(director, e.button.x, e.button.y));
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (!e.key.repeat) listener.onKey(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) listener.onQuit();
        break;
      case SDL_CONTROLLERDEVICEADDED:
        if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) listener.onStick(e.caxis.value / 32767.0);
        break;
      case SDL_MOUSEMOTION: {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        listener.onPointerX(static_cast<double>(e.motion.x) / std::max(1, ww));
        if (mouseDown_) listener.onTouch(Phase::Moved, toDesign(director, e.motion.x, e.motion.y));
        break;
      }
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          listener.onTouch(Phase::Ended, toDesign(director, e.button.x, e.button.y));
        }
        break;
      default: break;
    }
  }
}

}  // namespace engine
