/*
 * Opens a desktop or hidden SDL window, shows the game's picture in it and turns SDL events into
 * WindowListener calls. open() starts SDL, chooses a placement and builds the renderer, which
 * createDirector() then hands to the Director. From then on pollEvents() is the way in: it offers
 * each event to TextInput, sorts the rest by kind, and refits the director when the output size
 * has changed. A Letterbox places the picture for drawing and maps the mouse back to design units.
 * The windowed place and size are kept aside during fullscreen, for going back and for
 * placement().
 */
#include "engine/app/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/app/Letterbox.h"
#include "engine/platform/TextInput.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

namespace {
// True when a good part of the rectangle's top (where the title bar is) shows on some display.
bool onSomeDisplay(const WindowPlacement& p) {
  // The strip tested is 48 high from the window's top edge, and at least 48 across and 24 down
  // must show. With a usable area 1920 wide from x 0, a wide window at x 1872 passes; one at 1880
  // shows only 40 and does not.
  constexpr int kGrip = 48;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect usable, top{p.x, p.y, p.width, kGrip}, seen;
    if (SDL_GetDisplayUsableBounds(i, &usable) == 0 && SDL_IntersectRect(&usable, &top, &seen) && seen.w >= kGrip &&
        seen.h >= kGrip / 2)
      return true;
  }
  return false;
}
// The pad's buttons that mean something to a menu, by the names a listener hears.
std::string padButtonName(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "Pad A";
    case SDL_CONTROLLER_BUTTON_START: return "Pad Start";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Pad Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Pad Down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Pad Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Pad Right";
    default: return "";
  }
}

// Where a window opens and how big: the size asked for, else portrait 9:16 as tall as fits the
// screen, then the place, size and fullscreen it had last time.
WindowPlacement placementOnScreen(int designWidth, int designHeight, Size points,
                                  const std::optional<WindowPlacement>& remembered) {
  const bool sizeAsked = points.width > 0 && points.height > 0;
  int w = designWidth, h = designHeight;
  if (sizeAsked) {
    w = static_cast<int>(points.width);
    h = static_cast<int>(points.height);
  } else {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
      // With a usable height of 1000 and a taller design this gives 506 by 900; a design shorter
      // than 900 keeps its own height. If the bounds cannot be read, the design size stands.
      h = std::min(designHeight, static_cast<int>(usable.h * 0.9));
      w = h * 9 / 16;
    }
  }
  WindowPlacement centred{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, false};
  // A remembered size under 64 on either side is dropped whole, its fullscreen flag too.
  if (!remembered || remembered->width < 64 || remembered->height < 64) return centred;
  WindowPlacement place = *remembered;
  // The asked size goes in before the display check, which depends on the width; the remembered
  // place and fullscreen flag stay.
  if (sizeAsked) place.width = w, place.height = h;
  // A display unplugged since keeps the size but not the place.
  if (!onSomeDisplay(place)) place.x = centred.x, place.y = centred.y;
  return place;
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(bool offscreen, int designWidth, int designHeight, Size points,
                                           std::string& error, const std::optional<WindowPlacement>& remembered) {
  if (offscreen) {
    // SDL reads the driver hint while starting video, so it has to be set before
    // SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Never shown: frames stay in memory instead of going through a GL context each present.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!offscreen) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = offscreen ? std::string("cannot start SDL's offscreen video driver: ") + SDL_GetError()
                      : std::string("no display available (") + SDL_GetError() + ")";
    return nullptr;
  }
  // With no display SDL quietly falls back to an invisible window: say so instead.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!offscreen && (driver == "offscreen" || driver == "dummy")) {
    error = "no display available";
    return nullptr;
  }
  const WindowPlacement place =
      offscreen ? WindowPlacement{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, designWidth, designHeight, false}
                : placementOnScreen(designWidth, designHeight, points, remembered);
  Uint32 flags = offscreen ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Window* window = SDL_CreateWindow("", place.x, place.y, place.width, place.height, flags);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // The window now has an owner: giving up below destroys it and shuts SDL down through the
  // destructor. The error text is read before that happens.
  std::unique_ptr<SdlWindow> opened(new SdlWindow(window, designWidth, designHeight));
  opened->offscreen_ = offscreen;
  // SDL has turned a centred position into real coordinates by now; storing them lets placement()
  // answer before the first move or resize event.
  opened->rememberWindowed();
  if (place.fullscreen) opened->toggleFullscreen();
  // Screenshots come from the software renderer so they compare pixel for pixel.
  opened->renderer_ = std::make_unique<SdlRenderer>(window, offscreen);
  if (!opened->renderer_->ok()) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    return nullptr;
  }
  return opened;
}

SdlWindow::SdlWindow(SDL_Window* window, int designWidth, int designHeight)
    : window_(window), designWidth_(designWidth), designHeight_(designHeight) {}

SdlWindow::~SdlWindow() {
  // The renderer draws into the window, so it goes first. It is no longer held here once
  // createDirector() has moved it out.
  renderer_.reset();
  if (pad_) SDL_GameControllerClose(pad_);
  SDL_DestroyWindow(window_);
  // This closes all of SDL, not just the video part, so nothing may go on using SDL afterwards.
  SDL_Quit();
}

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

bool SdlWindow::setIcon(const std::string& pngPath) {
  SDL_Surface* icon = IMG_Load(pngPath.c_str());
  if (!icon) return false;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
  return true;
}

Letterbox SdlWindow::letterbox() const {
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  // If the output size cannot be read, one pixel per point is assumed.
  if (SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &pw, &ph) != 0) pw = ww, ph = wh;
  return Letterbox({static_cast<float>(designWidth_), static_cast<float>(designHeight_)},
                   {static_cast<float>(ww), static_cast<float>(wh)}, {static_cast<float>(pw), static_cast<float>(ph)});
}

void SdlWindow::fitDirector(Director& director) {
  int pw = 0, ph = 0;
  // The director may own the renderer by now, so it is looked up through the window instead of
  // renderer_.
  SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &pw, &ph);
  fittedOutput_ = {static_cast<float>(pw), static_cast<float>(ph)};
  const Letterbox box = letterbox();
  director.setFrame(box.pixels());
  const Rect points = box.points();
  TextInput::setPictureArea(points.origin.x, points.origin.y, points.size.width, points.size.height);
}

std::unique_ptr<Director> SdlWindow::createDirector() {
  // Works once: the renderer moves out here, and the Director's constructor needs one that is not
  // null.
  auto director = std::make_unique<Director>(std::move(renderer_));
  fitDirector(*director);
  return director;
}

void SdlWindow::toggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Has to come before the switch, because rememberWindowed() ignores a fullscreen window.
  if (!full) rememberWindowed();
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Back in a window, the window it was (not every window manager puts it back by itself).
  if (full && windowed_.width > 0) {
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
}

void SdlWindow::rememberWindowed() {
  // Size changes are reported on going fullscreen too; without this test they would overwrite the
  // size to return to.
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

std::optional<WindowPlacement> SdlWindow::placement() const {
  if (offscreen_) return std::nullopt;
  WindowPlacement p = windowed_;
  p.fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  return p;
}

void SdlWindow::padAdded(int deviceIndex) {
  // The pad plugged in last takes over.
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  // The new pad is opened before the old one is closed, so a failed open leaves the old one
  // steering.
  if (!pad) return;
  if (pad_) SDL_GameControllerClose(pad_);
  pad_ = pad;
  // Added events carry a device index, the later ones an instance id, so the id is kept to match
  // them.
  padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

void SdlWindow::padRemoved(int instanceId, WindowListener& listener) {
  if (instanceId != padId_) return;
  SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  padId_ = -1;
  // No more axis events will come from this pad; without a zero the listener would be left with
  // its last tilt.
  listener.onStick(0);
  // Another pad still plugged in steers from now on.
  for (int i = SDL_NumJoysticks() - 1; i >= 0 && !pad_; --i)
    if (SDL_IsGameController(i)) padAdded(i);
}

void SdlWindow::windowEvent(int event, WindowListener& listener) {
  // Losing focus and being minimised can both be reported for one act, so a listener may hear
  // onFocus(false) twice running.
  switch (event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: listener.onFocus(false); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: listener.onFocus(true); break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: rememberWindowed(); break;
    default: break;
  }
}

void SdlWindow::keyEvent(const SDL_Event& e, WindowListener& listener) {
  // A held key makes SDL repeat the key-down; the listener hears only the first.
  if (e.key.repeat) return;
  std::string name = SDL_GetKeyName(e.key.keysym.sym);
  if (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) name = "Alt+Return";
  if (e.key.keysym.sym == SDLK_TAB && (e.key.keysym.mod & KMOD_SHIFT)) name = "Shift+Tab";
  listener.onKey(name, e.type == SDL_KEYDOWN);
}

void SdlWindow::padEvent(const SDL_Event& e, WindowListener& listener) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    padAdded(e.cdevice.which);
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    padRemoved(e.cdevice.which, listener);
  } else if (e.type == SDL_CONTROLLERAXISMOTION) {
    // Motion on other axes or other pads is ignored. A value of 16384 gives about 0.5.
    if (e.caxis.which == padId_ && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) listener.onStick(e.caxis.value / 32767.0);
  } else if (e.cbutton.which == padId_) {
    const std::string name = padButtonName(e.cbutton.button);
    if (!name.empty()) listener.onKey(name, e.type == SDL_CONTROLLERBUTTONDOWN);
  }
}

void SdlWindow::mouseEvent(const SDL_Event& e, const Letterbox& box, WindowListener& listener) {
  using Phase = WindowListener::TouchPhase;
  // A point over the side bars lies outside the picture, so the fraction sent to onPointerX() can
  // be below 0 or above 1.
  auto at = [&](int x, int y) { return box.toDesign({static_cast<float>(x), static_cast<float>(y)}); };
  if (e.type == SDL_MOUSEMOTION) {
    // A held button is a touch: dragging it never steers.
    if (mouseDown_)
      listener.onTouch(Phase::Moved, at(e.motion.x, e.motion.y));
    else
      listener.onPointerX(at(e.motion.x, e.motion.y).x / designWidth_);
    return;
  }
  if (e.button.button != SDL_BUTTON_LEFT) return;
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    mouseDown_ = true;
    listener.onTouch(Phase::Began, at(e.button.x, e.button.y));
  } else if (mouseDown_) {
    // Reached only if the press was heard here: a release whose press TextInput took ends no
    // touch.
    mouseDown_ = false;
    listener.onTouch(Phase::Ended, at(e.button.x, e.button.y));
  }
}

void SdlWindow::pollEvents(Director& director, WindowListener& listener) {
  // One placement serves the whole batch of events; a resize among them takes effect after the
  // loop.
  const Letterbox box = letterbox();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // A focused edit box takes the keyboard first.
    if (TextInput::handleEvent(e)) continue;
    switch (e.type) {
      case SDL_QUIT: listener.onQuit(); break;
      case SDL_APP_WILLENTERBACKGROUND: listener.onFocus(false); break;
      case SDL_APP_DIDENTERFOREGROUND: listener.onFocus(true); break;
      case SDL_WINDOWEVENT: windowEvent(e.window.event, listener); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: keyEvent(e, listener); break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION: padEvent(e, listener); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION: mouseEvent(e, box, listener); break;
      default: break;
    }
  }
  // Not every window system reports a resize (going fullscreen without a window manager does
  // not), so the output's size is what decides.
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &pw, &ph);
  if (Size(static_cast<float>(pw), static_cast<float>(ph)) != fittedOutput_) fitDirector(director);
}

}  // namespace engine
