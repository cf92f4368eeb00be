#include "GameProgram.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "GameSettings.h"
#include "NodeDump.h"
#include "ResourceFolder.h"
#include "WindowMemory.h"
#include "app/Globals.h"
#include "app/Network/CommitOutbox.h"
#include "app/Network/NetworkManager.h"
#include "app/core/AppEvent.h"
#include "app/core/AppText.h"
#include "app/core/DUVideo.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/net/netLogin.h"
#include "boot/ThrowawayFolder.h"
#include "engine/app/Director.h"
#include "engine/app/FixedSteps.h"
#include "engine/app/Scene.h"
#include "engine/app/SdlWindow.h"
#include "engine/core/Clock.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/NodeSearch.h"
#include "engine/core/Trace.h"
#include "engine/log/Log.h"
#include "engine/platform/Accelerometer.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/KeyNames.h"
#include "engine/platform/Store.h"
#include "engine/platform/TargetPlatform.h"
#include "engine/platform/TextInput.h"
#include "engine/render/TextureCache.h"
#include "main.h"

namespace {
constexpr float kStep = engine::FixedSteps::kStep;
constexpr const char* kIcon = "Icon/updraft.png";
constexpr const char* kFocusMark = "Common/focus_mark.png";
std::unique_ptr<std::ofstream> traceOut;
}  // namespace

GameProgram::~GameProgram() {
  focus_.reset();
  boot_.reset();
  engine::Trace::setSink(nullptr);
  traceOut.reset();
  std::error_code ec;
  if (!replayData_.empty()) std::filesystem::remove_all(replayData_, ec);
}

std::string GameProgram::windowFile() { return engine::FileUtils::dataDir() + "/window.json"; }

void GameProgram::rememberWindow() {
  const auto placement = boot_->window().placement();
  if (placement && !windowMemory::save(windowFile(), *placement))
    engine::log::warn("updraft: cannot remember the window in %s", windowFile().c_str());
}

// Script and screenshot times count the frames' time, pauses included (the game's clock stops).
double GameProgram::elapsed() const { return boot_ ? boot_->director().getTotalTime() : 0; }

bool GameProgram::boot(const std::string& resDir, std::string& error) {
  GameBoot::Options boot;
  boot.resDir = resDir;
  boot.language = gameSettings().editionLanguage(engine::preferredLanguages());
  boot.epoch = options_.headless ? options_.epoch.value_or(DriverOptions::kDefaultEpoch) : options_.epoch;
  // A headless run opens a hidden window only when it has pictures to save.
  bool needPixels = !options_.screenshots.empty() || script_.hasVerb("screenshot");
  if (!options_.headless || needPixels) {
    const engine::Size points(static_cast<float>(options_.windowWidth), static_cast<float>(options_.windowHeight));
    const auto remembered = options_.headless ? std::nullopt : windowMemory::load(windowFile());
    auto window = engine::SdlWindow::open(options_.headless, gameSettings().designWidth, gameSettings().designHeight,
                                          points, error, remembered);
    if (!window) {
      if (!options_.headless) error += "; to play without a window use: updraft --headless --help";
      return false;
    }
    window->setTitle(gameSettings().title);
    if (!options_.headless && !window->setIcon(resDir + "/" + kIcon))
      engine::log::warn("updraft: cannot read the window icon %s", kIcon);
    boot.window = std::move(window);
    profile_.mark("window open");
  }
  boot_ = std::make_unique<GameBoot>(std::move(boot));
  focus_ = std::make_unique<engine::ButtonFocus>(kFocusMark, [this](engine::Vec2 at) { boot_->tap(at); });
  profile_.mark("director");
  if (!options_.headless) director().setDisplayStats(gameSettings().showFps);
  return true;
}

void GameProgram::installTrace() {
  if (options_.traceFile.empty() && !profile_.enabled()) return;
  if (!options_.traceFile.empty()) traceOut = std::make_unique<std::ofstream>(options_.traceFile, std::ios::trunc);
  // Line by line to the disk: a run that is killed keeps what it traced.
  engine::Trace::setSink([this](const nlohmann::json& r) {
    if (traceOut && *traceOut)
      *traceOut << r.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    // The profile learns from the trace when a scene of the game is set up.
    if (r.value("kind", "") == "scene") profile_.sceneSetUp(r.value("type", "scene"));
  });
}

void GameProgram::logWhereThingsAre() const {
  engine::log::info("updraft %s: data folder %s, resources %s, language %s", UPDRAFT_VERSION,
                    engine::FileUtils::dataDir().c_str(), engine::FileUtils::resourceRoot().c_str(),
                    appText::languageCode());
}

std::vector<std::string> GameProgram::settingsFiles() const {
  if (!options_.settingsFile.empty()) return {options_.settingsFile};
  std::vector<std::string> files{engine::FileUtils::dataDir() + "/settings.json"};
  // A data folder named on the command line is a world of its own: no personal settings leak in.
  if (options_.dataDir.empty() && !engine::FileUtils::configDir().empty())
    files.push_back(engine::FileUtils::configDir() + "/settings.json");
  return files;
}

int GameProgram::loadSettings(std::string& error) {
  GameSettings& settings = gameSettings();
  const bool named = !options_.settingsFile.empty();
  for (const auto& file : settingsFiles()) {
    std::vector<std::string> warnings;
    const bool loaded = settings.loadFile(file, named, error, warnings);
    for (const auto& w : warnings) engine::log::warn("updraft: settings file %s: %s", file.c_str(), w.c_str());
    if (!loaded) return kBadSetting;
  }
  if (!settings.loadEnvironment(error)) return kBadSetting;
  if (!options_.server.empty()) settings.server = options_.server;
  if (!options_.ads.empty()) settings.ads = options_.ads;
  if (!options_.language.empty()) settings.language = options_.language;
  if (options_.showFps) settings.showFps = true;
  // A replay flies alone: it commits nothing and asks the server for nothing.
  if (replay_) settings.server = "none";
  tilt_ = engine::DesktopTilt(settings.controls);
  profile_.mark("settings");
  return 0;
}

int GameProgram::resetProgress() {
  // The player's progress: the store (with its kept copies and the outbox it holds) and the
  // embedded server's accounts with the clock they were kept by.
  static const char* const kProgress[] = {"store.json", "store.json.previous", "store.json.corrupt", "store.json.tmp",
                                          "server.db",  "server.db-wal",       "server.db-shm",      "server.db.clock"};
  const std::string dir = engine::FileUtils::dataDir();
  int removed = 0;
  for (const char* name : kProgress) {
    std::error_code ec;
    if (std::filesystem::remove(dir + "/" + name, ec)) ++removed;
    if (ec) {
      engine::log::error("updraft: cannot remove %s/%s: %s", dir.c_str(), name, ec.message().c_str());
      return kBadSetting;
    }
  }
  engine::log::info("updraft: progress reset in %s (%d files removed; settings kept)", dir.c_str(), removed);
  return 0;
}

int GameProgram::setUp(std::string& error) {
  engine::setTargetPlatform(*engine::parseTargetPlatform(options_.platform));
  engine::FileUtils::setDataNames(gameSettings().dataOrganization, gameSettings().dataApplication);
  if (!options_.dataDir.empty()) engine::FileUtils::setDataDir(options_.dataDir);
  if (options_.resetProgress) return resetProgress() == 0 ? kDone : kBadSetting;
  const std::string res = options_.resDir.empty() ? ResourceFolder::besideProgram() : options_.resDir;
  if (res.empty()) {
    error = "no resources folder beside the program (" + engine::FileUtils::programDir() + "); name one with --res";
    return kMissingResources;
  }
  if (error = ResourceFolder::problemWith(res); !error.empty()) return kMissingResources;
  if (int code = loadReplay(error)) return code;
  if (int code = loadSettings(error)) return code;

  if (!options_.scriptFile.empty()) {
    auto text = engine::FileUtils::readFile(options_.scriptFile);
    if (!text) {
      error = "cannot read script " + options_.scriptFile;
      return kBadSetting;
    }
    if (!script_.load(*text, error)) return kBadSetting;
  }
  std::sort(options_.screenshots.begin(), options_.screenshots.end(),
            [](const auto& a, const auto& b) { return a.t < b.t; });

  if (!boot(res, error)) return kNoWindow;
  installTrace();
  director().getTextureCache().setMissingObserver([](const std::string& path) {
    engine::Trace::emit("missing", {{"path", path}});
  });
  engine::Store::setProblemObserver([](const std::string& msg) { engine::Trace::emit("error", {{"message", msg}}); });
  director().setScreenshotObserver([](const std::string& path, bool ok) {
    if (!ok) engine::log::error("updraft: could not save screenshot %s", path.c_str());
  });
  director().setHeadless(options_.headless);
  director().setInputHook([this] { frameInput(); });
  logWhereThingsAre();
  return 0;
}

void GameProgram::runScriptLine(const ScriptLine& line) {
  const auto& a = line.args;
  auto num = [&](std::size_t i) { return i < a.size() ? std::strtod(a[i].c_str(), nullptr) : 0.0; };
  if (line.verb == "tap") {
    boot_->tap({static_cast<float>(num(0)), static_cast<float>(num(1))});
  } else if (line.verb == "tap-picture") {
    tapPicture(line);
  } else if (line.verb == "down" || line.verb == "move" || line.verb == "up") {
    // A finger held across frames: a drag is a down, moves on later frames, and an up.
    const TouchPhase phase = line.verb == "down"   ? TouchPhase::Began
                             : line.verb == "move" ? TouchPhase::Moved
                                                   : TouchPhase::Ended;
    onTouch(phase, {static_cast<float>(num(0)), static_cast<float>(num(1))});
  } else if (line.verb == "native") {
    scriptNative(line);
  } else if (line.verb == "screenshot") {
    director().requestScreenshot(a[0]);
  } else if (line.verb == "dump") {
    std::ofstream out(a[0], std::ios::trunc);
    if (director().getRunningScene()) out << dumpNodeTree(*director().getRunningScene()).dump(1) << '\n';
  } else if (line.verb == "type") {
    // The rest of the line, as typed into the focused edit box.
    std::string text;
    for (const auto& word : a) text += (text.empty() ? "" : " ") + word;
    engine::TextInput::typeText(text);
  } else if (line.verb == "tilt") {
    // The reading reaches the run as written: the desktop's own tilt keeps out of it.
    tilt_.yieldToOtherReadings();
    engine::Accelerometer::push(num(0), num(1), num(2), num(3));
  } else if (line.verb == "key") {
    scriptKey(line);
  } else if (line.verb == "focus") {
    onFocus(a[0] == "on");
  }
}

void GameProgram::scriptNative(const ScriptLine& line) {
  const std::string& name = line.args[0];
  const double argument = line.args.size() > 1 ? std::strtod(line.args[1].c_str(), nullptr) : 0.0;
  if (name == "onVideoPlayComplete")
    onVideoPlayComplete(static_cast<int>(argument));
  else if (name == "onVideoNotLoadCallback")
    onVideoNotLoadCallback();
  else if (name == "onInterstitialVideoPlayComplete")
    onInterstitialVideoPlayComplete();
  else if (name == "onInterstitialVideoNotLoadCallback")
    onInterstitialVideoNotLoadCallback();
  else if (name == "listenerNoiseLevel")
    listenerNoiseLevel(argument);
  else
    engine::log::error("updraft: script line %d: unknown native callback %s", line.lineNumber, name.c_str());
}

void GameProgram::scriptKey(const ScriptLine& line) {
  // "NAME" presses and releases; "NAME:down" and "NAME:up" hold and let go. A name may have
  // spaces ("Pad A").
  std::string name;
  for (const auto& word : line.args) name += (name.empty() ? "" : " ") + word;
  auto colon = name.find(':');
  std::string phase = colon == std::string::npos ? "" : name.substr(colon + 1);
  name = name.substr(0, colon);
  // A focused edit box takes these keys, as it does in a window.
  if (engine::TextInput::focused() && (name == "Return" || name == "Backspace")) {
    if (phase != "up" && name == "Return") engine::TextInput::pressReturn();
    if (phase != "up" && name == "Backspace") engine::TextInput::pressBackspace();
    return;
  }
  if (phase != "up") onKey(name, true);
  if (phase != "down") onKey(name, false);
}

namespace {
std::string lower(std::string s) {
  for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}
}  // namespace

bool GameProgram::isPauseKey(const std::string& name) const {
  const auto& keys = gameSettings().pauseKeys;
  return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return lower(k) == lower(name); });
}

void GameProgram::onTouch(TouchPhase phase, engine::Vec2 at) {
  // A player who touches needs no focus mark.
  if (phase == TouchPhase::Began) focus_->hide();
  boot_->touch(phase, at);
}

bool GameProgram::runIsFlying() {
  return appModel && appModel->getGameInfoModel()->getCurrSceneType() == GameConfig::sceneConfig::kSceneGame &&
         !focus_->modalInFront();
}

void GameProgram::focusKey(const std::string& name, bool down) {
  using Move = engine::ButtonFocus::Move;
  // Typing into an edit box is not moving over buttons.
  if (engine::TextInput::focused()) return;
  const std::string key = lower(name);
  auto bound = [&](const std::vector<std::string>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return lower(k) == key; });
  };
  const auto& controls = gameSettings().controls;
  const bool left = key == "left" || bound(controls.left), right = key == "right" || bound(controls.right);
  // The steering keys steer while the plane flies, and move over the buttons everywhere else.
  if ((left || right) && runIsFlying()) return;
  if (key == "return" || key == "space" || key == "keypad enter" || key == "pad a") {
    if (down)
      focus_->pressDown();
    else
      focus_->pressUp();
    return;
  }
  std::optional<Move> move;
  if (key == "up" || key == "pad up")
    move = Move::Up;
  else if (key == "down" || key == "pad down")
    move = Move::Down;
  else if (key == "tab")
    move = Move::Next;
  else if (key == "shift+tab")
    move = Move::Previous;
  else if (left || key == "pad left")
    move = Move::Left;
  else if (right || key == "pad right")
    move = Move::Right;
  if (move && down) focus_->move(*move);
}

void GameProgram::onKey(const std::string& name, bool down) {
  const bool escape = lower(name) == "escape";
  if (down && (name == "F11" || name == "Alt+Return"))
    boot_->window().toggleFullscreen();
  else if (down && (escape || isPauseKey(name) || name == "Pad Start"))
    pressPause();
  else
    focusKey(name, down);
  // Releases reach the tilt even while paused, so no key stays held down after a resume.
  tilt_.onKey(name, down);
}

void GameProgram::pressPause() {
  // Every pause key pauses a run and resumes it from the overlay; elsewhere (the menu, a dialog)
  // they do nothing: only the overlay's quit and the window's close button end the program.
  if (pause_.overlayShown())
    pause_.resumeByPlayer();
  else
    pause_.pauseByPlayer();
}

void GameProgram::quitGame() {
  if (quit_) return;
  if (eventDispatcher) eventDispatcher->dispatchCustomEvent(AppEvent::NTF_GAME_QUIT);
  quit_ = true;
}

void GameProgram::onFocus(bool present) {
  if (present)
    pause_.windowBack();
  else
    pause_.windowAway();
}

void GameProgram::tapPicture(const ScriptLine& line) {
  const std::string& picture = line.args[0];
  auto scene = director().getRunningScene();
  engine::Node* node = scene ? engine::findFrontmostShowing(*scene, picture) : nullptr;
  if (!node) {
    engine::log::error("updraft: script line %d at %.3f s: no visible node shows %s", line.lineNumber, elapsed(),
                       picture.c_str());
    scriptFailed_ = quit_ = true;
    return;
  }
  auto box = node->getWorldBoundingBox();
  boot_->tap({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
}

void GameProgram::frameInput() {
  boot_->window().pollEvents(director(), *this);
  double now = elapsed();
  // A paused game hears no tilt: nothing would read it, and it would be stale on resume. A
  // replay hears only its log.
  if (!director().isPaused() && !replay_) tilt_.update(now - lastInput_);
  lastInput_ = now;
  script_.runDue(elapsed(), [this](const ScriptLine& l) { runScriptLine(l); });
  focus_->update();
  while (nextShot_ < options_.screenshots.size() && options_.screenshots[nextShot_].t <= elapsed() + 1e-6)
    director().requestScreenshot(options_.screenshots[nextShot_++].file);
}

void GameProgram::frame(float dt) {
  if (replay_) replay_->beforeFrame();
  director().mainLoop(dt);
  if (replay_) {
    replay_->afterFrame();
    if (replay_->finished()) quit_ = true;
  }
  profile_.frameDone();
}

int GameProgram::loadReplay(std::string& error) {
  if (options_.replayFile.empty()) return 0;
  const auto bytes = engine::FileUtils::readFile(options_.replayFile);
  if (!bytes) {
    error = "cannot read run log " + options_.replayFile;
    return kBadSetting;
  }
  std::string why;
  auto log = runlog::decode(*bytes, &why);
  if (!log) {
    error = options_.replayFile + ": " + why;
    return kBadSetting;
  }
  replay_ = std::make_unique<RunReplay>(std::move(*log));
  options_.startScene = GameConfig::sceneConfig::kSceneGame;
  // A replay keeps no records: unless told where, its store is a throwaway one.
  if (options_.dataDir.empty()) {
    replayData_ = throwawayDataFolder("replay");
    engine::FileUtils::setDataDir(replayData_.string());
  }
  return 0;
}

int GameProgram::replayVerdict() {
  if (!replay_->finished()) {
    engine::log::info("updraft: replay stopped at tick %u, before the log's end", replay_->tick());
    return 0;
  }
  const auto outcome = replay_->outcome();
  std::printf("%s\n", outcome.summary.c_str());
  return outcome.matches ? 0 : kReplayDiffers;
}

void GameProgram::runOnWallTime() {
  engine::FixedSteps steps;
  auto last = std::chrono::steady_clock::now();
  while (!quit_ && !director().isEnded()) {
    const auto now = std::chrono::steady_clock::now();
    const int due = steps.due(std::chrono::duration<double>(now - last).count());
    last = now;
    if (due == 0) {
      std::this_thread::sleep_for(std::chrono::duration<double>(steps.untilNext()));
      continue;
    }
    for (int i = 0; i < due && !quit_; ++i) frame(engine::FixedSteps::kStep);
    if (options_.seconds && elapsed() >= *options_.seconds) break;
  }
}

void GameProgram::deliverLastCommit() {
  // A result committed on the way out gets a moment to reach the server; one that does not stays
  // in the outbox for the next launch.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Only the answers (and word that a save is on disk) are taken in: the game itself has ended.
  const auto busy = [] { return networkManager->outbox().saving() || networkManager->outbox().sending(); };
  while (networkManager && busy() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    director().getMainQueue()->drain();
  }
}

int GameProgram::run() {
  std::string error;
  if (int code = setUp(error)) {
    if (code == kDone) return 0;
    if (!error.empty()) engine::log::error("updraft: %s", error.c_str());
    return code;
  }
  boot_->start({options_.startScene});
  profile_.mark("game started");
  if (replay_) {
    if (auto problem = replay_->begin(director(), false)) {
      engine::log::error("updraft: %s: %s", options_.replayFile.c_str(), problem->c_str());
      boot_->stop();
      return kBadSetting;
    }
  }
  if (options_.login) netLogin::login();
  if (options_.headless) {
    // A replay flies to its log's end unless told to stop sooner.
    const double limit = options_.seconds.value_or(replay_ ? 1e300 : 60.0);
    const auto httpWait = std::chrono::duration<double>(gameSettings().httpDeadline + 1);
    while (!quit_ && !director().isEnded() && elapsed() + kStep / 2 < limit) {
      // Virtual time must not outrun the server nor the disk: answers land in the frame after
      // their request, and so does word that a save handed to the store's writer is on disk.
      auto deadline = std::chrono::steady_clock::now() + httpWait;
      while ((engine::HttpClient::outstandingRequests() > 0 || engine::Store::writesInFlight() > 0) &&
             std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      frame(kStep);
    }
  } else {
    runOnWallTime();
  }
  rememberWindow();
  const int verdict = replay_ ? replayVerdict() : 0;
  deliverLastCommit();
  boot_->stop();
  return scriptFailed_ ? kScriptFailed : verdict;
}
