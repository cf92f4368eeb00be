#include "VerifyWorker.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "GameSettings.h"
#include "ResourceFolder.h"
#include "app/core/GameConfig.h"
#include "app/views/game/RunReplay.h"
#include "boot/GameBoot.h"
#include "boot/ThrowawayFolder.h"
#include "engine/log/Log.h"

namespace {

bool readAll(int fd, char* into, std::size_t n) {
  while (n > 0) {
    const ssize_t got = ::read(fd, into, n);
    if (got <= 0) return false;
    into += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

bool writeAll(int fd, const char* from, std::size_t n) {
  while (n > 0) {
    const ssize_t put = ::write(fd, from, n);
    if (put <= 0) return false;
    from += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

std::string lengthBytes(std::size_t n) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((n >> (8 * i)) & 0xff);
  return out;
}

bool answer(int fd, std::uint8_t status, const std::string& body) {
  const std::string frame = std::string(1, static_cast<char>(status)) + lengthBytes(body.size()) + body;
  return writeAll(fd, frame.data(), frame.size());
}

// A log never needs more than this; a longer frame means the other side is not the server.
constexpr std::uint32_t kMostLogBytes = 4u << 20;

}  // namespace

int runVerifyWorker(const DriverOptions& options) {
  // The answers own standard output; whatever the game prints goes to standard error.
  const int out = ::dup(STDOUT_FILENO);
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
  engine::log::setLevel(engine::log::Level::Warn);

  const std::string res = options.resDir.empty() ? ResourceFolder::besideProgram() : options.resDir;
  if (const std::string problem = res.empty() ? "no resources folder" : ResourceFolder::problemWith(res);
      !problem.empty()) {
    engine::log::error("updraft --verify-worker: %s", problem.c_str());
    return 1;
  }
  // A data folder of its own, gone when the worker ends: replays keep no records.
  std::error_code ec;
  const auto data = throwawayDataFolder("verifier");
  std::filesystem::create_directories(data, ec);
  gameSettings().server = "none";
  GameBoot::Options boot;
  boot.dataDir = data.string();
  boot.resDir = res;
  boot.traceEvents = false;
  int code = 0;
  {
    GameBoot game(std::move(boot));
    // A quiet scene to fly from: each log asks for the run scene itself.
    game.start({GameConfig::sceneConfig::kSceneGuide});
    game.step(10);
    for (;;) {
      char length[4];
      if (!readAll(STDIN_FILENO, length, sizeof length)) break;
      std::uint32_t n = 0;
      for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(length[i])) << (8 * i);
      if (n > kMostLogBytes) {
        code = 2;
        break;
      }
      std::string bytes(n, '\0');
      if (!readAll(STDIN_FILENO, bytes.data(), n)) break;
      std::string why;
      const auto log = runlog::decode(bytes, &why);
      bool ok = false;
      if (!log) {
        ok = answer(out, 1, why);
      } else {
        const auto outcome = RunReplay::fly(game.director(), *log, &why);
        ok = why.empty() ? answer(out, 0, runlog::encode(outcome.replayed)) : answer(out, 1, why);
      }
      if (!ok) break;
    }
  }
  std::filesystem::remove_all(data, ec);
  return code;
}
