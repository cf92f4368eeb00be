// The web edition's simulation under node: flies recorded run logs again in the WebAssembly
// build, headless, so that scripts/replay-builds.sh can hold its results and digests to every
// other build's. It reads the host's files directly (NODERAWFS).
//
//   node updraft-replay.js --res DIR [--data-dir DIR] LOG.udrl ...
//
// Prints one line per log, as `updraft --replay` does; exits 3 when a log replays differently,
// 1 when one cannot be read or flown.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GameSettings.h"
#include "app/core/GameConfig.h"
#include "app/views/game/RunReplay.h"
#include "boot/GameBoot.h"
#include "engine/log/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TargetPlatform.h"

namespace {
constexpr int kDiffers = 3;

int usage() {
  std::fprintf(stderr, "usage: node updraft-replay.js --res DIR [--data-dir DIR] LOG.udrl ...\n");
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  std::string res, data = "/tmp/updraft-web-replay";
  std::vector<std::string> logs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--res" || arg == "--data-dir") && i + 1 < argc)
      (arg == "--res" ? res : data) = argv[++i];
    else if (arg.rfind("--", 0) == 0)
      return usage();
    else
      logs.push_back(arg);
  }
  if (res.empty() || logs.empty()) return usage();
  engine::log::setLevel(engine::log::Level::Warn);
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  std::filesystem::create_directories(data, ec);
  gameSettings().server = "none";
  GameBoot::Options boot;
  boot.dataDir = data;
  boot.resDir = res;
  boot.traceEvents = false;
  int code = 0;
  {
    GameBoot game(std::move(boot));
    // A quiet scene to fly from: each log asks for the run scene itself.
    game.start({GameConfig::sceneConfig::kSceneGuide});
    game.step(10);
    for (const auto& file : logs) {
      const auto bytes = engine::FileUtils::readFile(file);
      std::string why = bytes ? "" : "cannot read it";
      const auto log = bytes ? runlog::decode(*bytes, &why) : std::nullopt;
      const auto outcome = log ? RunReplay::fly(game.director(), *log, &why) : RunReplay::Outcome{};
      if (!why.empty()) {
        std::fprintf(stderr, "updraft-replay: %s: %s\n", file.c_str(), why.c_str());
        code = 1;
        continue;
      }
      std::printf("%s\n", outcome.summary.c_str());
      if (!outcome.matches && code == 0) code = kDiffers;
    }
  }
  std::filesystem::remove_all(data, ec);
  return code;
}
