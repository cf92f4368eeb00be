// Feeds arbitrary answers to the game's answer path: the Base64 decoder, the JSON parser, the
// code check, the tip lookup and every block handler with the models behind them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "GameSettings.h"
#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "config/Base64.h"
#include "engine/app/Director.h"
#include "engine/core/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/HeadlessRenderer.h"
#include "main.h"

namespace {

// One headless game for the whole run, with no server: nothing leaves the process.
void bootOnce() {
  static bool booted = false;
  if (booted) return;
  booted = true;
  const auto dataDir = std::filesystem::temp_directory_path() / ("updraft-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dataDir);
  engine::Clock::useVirtual(1'700'000'000);
  engine::FileUtils::setDataDir(dataDir.string());
  engine::FileUtils::setResourceRoot(UPDRAFT_FUZZ_RES_DIR);
  static auto* director = new engine::Director(std::make_unique<engine::HeadlessRenderer>());
  director->setFrameSize(750, 1334);
  gameSettings().server = "none";
  startGame({"kSceneNone"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bootOnce();
  if (size == 0) return 0;
  // The first byte picks the layer to aim at: the raw answer text, or JSON that is wrapped in
  // Base64 first so that mutations reach the parser and the handlers.
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string text = (data[0] & 1) ? Base64::encode(rest) : rest;
  networkManager->handleAnswerText(text, [](const std::string&) {});
  // Let what the handlers started (tips, opened screens) run for a frame.
  engine::Director::get()->mainLoop(1.0f / 60);
  return 0;
}
