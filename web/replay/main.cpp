// The web edition's simulation under node: flies recorded run logs again in the WebAssembly
// build, headless, so that scripts/replay-builds.sh can hold its results and digests to every
// other build's. It reads the host's files directly (NODERAWFS).
//
//   node updraft-replay.js [--headless] --replay LOG.udrl --res DIR [--data-dir DIR]
//
// Takes the game's own options (it is always headless) and prints what `updraft --replay`
// prints; exits 3 when the log replays differently, 1 when it cannot be read or flown.
#include <cstdio>
#include <filesystem>
#include <string>

#include "GameSettings.h"
#include "app/core/GameConfig.h"
#include "app/views/game/RunReplay.h"
#include "boot/GameBoot.h"
#include "engine/log/Log.h"
#include "engine/platform/FileUtils.h"

namespace {
constexpr int kDiffers = 3;

int usage() {
  std::fprintf(stderr, "usage: node updraft-replay.js [--headless] --replay LOG.udrl --res DIR [--data-dir DIR]\n");
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  std::string log, res, data = "/tmp/updraft-web-replay";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--headless") continue;
    if (i + 1 >= argc) return usage();
    if (arg == "--replay")
      log = argv[++i];
    else if (arg == "--res")
      res = argv[++i];
    else if (arg == "--data-dir")
      data = argv[++i];
    else
      return usage();
  }
  if (res.empty() || log.empty()) return usage();
  const auto bytes = engine::FileUtils::readFile(log);
  std::string why = bytes ? "" : "cannot read it";
  const auto recorded = bytes ? runlog::decode(*bytes, &why) : std::nullopt;
  if (!recorded) {
    std::fprintf(stderr, "updraft-replay: %s: %s\n", log.c_str(), why.c_str());
    return 1;
  }
  engine::log::setLevel(engine::log::Level::Warn);
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  gameSettings().server = "none";
  GameBoot::Options boot;
  boot.dataDir = data;
  boot.resDir = res;
  boot.traceEvents = false;
  RunReplay::Outcome outcome;
  {
    GameBoot game(std::move(boot));
    // A quiet scene to fly from: the replay asks for the run scene itself.
    game.start({GameConfig::sceneConfig::kSceneGuide});
    game.step(10);
    outcome = RunReplay::fly(game.director(), *recorded, &why);
  }
  std::filesystem::remove_all(data, ec);
  if (!why.empty()) {
    std::fprintf(stderr, "updraft-replay: %s: %s\n", log.c_str(), why.c_str());
    return 1;
  }
  std::printf("%s\n", outcome.summary.c_str());
  return outcome.matches ? 0 : kDiffers;
}
