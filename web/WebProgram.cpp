/*
 * Runs the game inside a browser page and answers the page's questions about it. start() mounts
 * the stored folder, and its callback runs boot(), which opens the window, builds the game and
 * registers frame() with the browser. Each frame() turns elapsed wall time into fixed steps of the
 * director, whose input hook, frameInput(), polls events and moves the tilt on. The queries can
 * come before boot_ exists, so they check it first and answer with an empty or zero result.
 */
#include "WebProgram.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

#include "GameSettings.h"
#include "config/Base64.h"
#include "engine/app/Director.h"
#include "engine/app/Letterbox.h"
#include "engine/app/Scene.h"
#include "engine/app/SdlWindow.h"
#include "engine/core/NodeSearch.h"
#include "engine/core/Trace.h"
#include "engine/log/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyNames.h"
#include "engine/platform/StorePersistence.h"
#include "engine/platform/TargetPlatform.h"

namespace {
// Settings from the page's address (?ads=none&fps=1), over the defaults.
void applyPageSettings(GameSettings& settings) {
  // The returned pointer is good only until the next emscripten_run_script_string call, so ads is
  // dealt with before fps is asked for.
  const char* ads = emscripten_run_script_string("new URLSearchParams(location.search).get('ads') || ''");
  if (*ads) settings.ads = ads;
  // Unlike ads, this is set even when the address leaves it out: anything but exactly 1 turns the
  // display off.
  settings.showFps =
      std::string(emscripten_run_script_string("new URLSearchParams(location.search).get('fps') || ''")) == "1";
}
}  // namespace

std::string WebProgram::pictureBox(const std::string& picture) {
  auto scene = boot_ ? boot_->director().getRunningScene() : nullptr;
  engine::Node* node = scene ? engine::findFrontmostShowing(*scene, picture) : nullptr;
  if (!node) return "";
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  const GameSettings& settings = gameSettings();
  const engine::Size design(static_cast<float>(settings.designWidth), static_cast<float>(settings.designHeight));
  const engine::Size css(static_cast<float>(cssWidth), static_cast<float>(cssHeight));
  // The design area is fitted into the canvas in CSS pixels, so the box needs only this area's
  // origin and one scale.
  const engine::Rect place = engine::Letterbox(design, css, css).points();
  const engine::Rect box = node->getWorldBoundingBox();
  const float scale = place.size.width / design.width;
  float rotation = 0;
  // Each node's rotation is relative to its parent, so the turn on the screen is the sum up to the
  // root.
  for (engine::Node* n = node; n; n = n->getParent()) rotation += n->getRotation();
  // The world's y runs up and the page's runs down, so y is measured from the top edge of the box.
  // With a design height of 1000, a box at y 100 that is 50 high and a scale of 0.5, the top lies
  // (1000 - 100 - 50) * 0.5 = 425 below the area's origin.
  return nlohmann::json{{"x", place.origin.x + box.origin.x * scale},
                        {"y", place.origin.y + (design.height - box.origin.y - box.size.height) * scale},
                        {"w", box.size.width * scale},
                        {"h", box.size.height * scale},
                        {"rotation", rotation}}
      .dump();
}

std::string WebProgram::textsShown() {
  nlohmann::json texts = nlohmann::json::array();
  auto scene = boot_ ? boot_->director().getRunningScene() : nullptr;
  std::function<void(engine::Node&)> gather = [&](engine::Node& node) {
    // A hidden node hides its whole subtree, so its children are not visited either.
    if (!node.isVisible()) return;
    if (std::string text = node.dumpText(); !text.empty()) texts.push_back(text);
    for (const auto& child : node.getChildren()) gather(*child);
  };
  if (scene) gather(*scene);
  // With the replace handler, invalid UTF-8 in a text becomes a replacement character instead of
  // making dump throw.
  return texts.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string WebProgram::storedFile(const std::string& name) const {
  // Only names directly in the store's folder are answered; one with a slash counts as not found.
  if (name.find('/') != std::string::npos) return "";
  const auto bytes = engine::FileUtils::readFile(std::string(kDataDir) + "/" + name);
  return bytes ? Base64::encode(*bytes) : "";
}

double WebProgram::seconds() const { return boot_ ? boot_->director().getTotalTime() : 0; }

void WebProgram::reloadPage() { emscripten_run_script("location.reload()"); }

void WebProgram::start() {
  engine::setTargetPlatform(engine::TargetPlatform::Web);
  engine::FileUtils::setDataDir(kDataDir);
  // Every trace line goes to the console, where the page's tests read it as the driver's do.
  engine::Trace::setSink([](const nlohmann::json& record) {
    std::printf("trace %s\n", record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  });
  // The game boots from the callback because its stored files are readable only once the mount is
  // done. The callback's flag is ignored, so boot() runs whichever value it brings.
  engine::mountPersistentFolder(kDataDir, [this](bool) { boot(); });
}

void WebProgram::boot() {
  GameSettings& settings = gameSettings();
  applyPageSettings(settings);
  std::string error;
  auto window = engine::SdlWindow::open(false, settings.designWidth, settings.designHeight, {}, error);
  if (!window) {
    engine::log::error("updraft: %s", error.c_str());
    // clang-format off
    EM_ASM({ if (Module.updraftFailed) Module.updraftFailed(UTF8ToString($0)); }, error.c_str());
    // clang-format on
    return;
  }
  GameBoot::Options options;
  options.resDir = kResDir;
  options.epoch = std::nullopt;  // wall time
  // The desktop's rule, on the browser's preferred languages (navigator.languages).
  options.language = settings.editionLanguage(engine::preferredLanguages());
  engine::log::info("updraft: language %s", options.language.c_str());
  options.window = std::move(window);
  boot_ = std::make_unique<GameBoot>(std::move(options));
  boot_->director().setDisplayStats(settings.showFps);
  boot_->director().setInputHook([this] { frameInput(); });
  sensor_ = std::make_unique<engine::WebMotionSensor>(tilt_);
  boot_->start();
  // Taken just before the loop begins, so the time spent loading is not owed as steps in the first
  // frame.
  lastFrame_ = emscripten_get_now() / 1000;
  // A rate of 0 leaves the timing to the browser's animation frames, and the last 0 makes this
  // call return. The loop keeps the raw this pointer, so the object must outlive it.
  emscripten_set_main_loop_arg([](void* self) { static_cast<WebProgram*>(self)->frame(); }, this, 0, 0);
}

void WebProgram::frame() {
  // The browser calls at the display's rate (60, 90, 120 Hz, slower when busy): the world takes
  // the fixed steps the time owes, as on the desktop and in a replay.
  const double now = emscripten_get_now() / 1000;
  const int due = steps_.due(now - lastFrame_);
  lastFrame_ = now;
  for (int i = 0; i < due; ++i) boot_->director().mainLoop(engine::FixedSteps::kStep);
  // A call may owe no step, so the page hears of the first frame only after one has run, and only
  // once.
  if (due > 0 && !firstFrameShown_) {
    firstFrameShown_ = true;
    // clang-format off
    EM_ASM({ if (Module.updraftFirstFrame) Module.updraftFirstFrame(); });
    // clang-format on
  }
}

void WebProgram::frameInput() {
  boot_->window().pollEvents(boot_->director(), *this);
  const double now = boot_->director().getTotalTime();
  // A paused game hears no tilt: nothing would read it, and it would be stale on resume.
  if (!boot_->director().isPaused()) tilt_.update(now - lastInput_);
  // Updated during a pause too, so the tilt does not get the paused time as one big step on
  // resume.
  lastInput_ = now;
}

void WebProgram::onKey(const std::string& name, bool down) {
  // On a keyboard the pause keys pause a run and resume it, as on the desktop.
  const auto& keys = gameSettings().pauseKeys;
  const bool pauseKey = std::find(keys.begin(), keys.end(), name) != keys.end() || name == "Escape";
  // Only the press toggles the pause; acting on the release as well would undo it at once.
  if (down && pauseKey) {
    if (pause_.overlayShown())
      pause_.resumeByPlayer();
    else
      pause_.pauseByPlayer();
  }
  tilt_.onKey(name, down);
}

void WebProgram::onFocus(bool present) {
  if (present)
    pause_.windowBack();
  else
    pause_.windowAway();
}
