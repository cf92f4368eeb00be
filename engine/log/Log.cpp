/*
 * Formats printf-style lines and delivers them to the installed sink or a standard stream; the
 * level functions generated below all go through write, which formats before taking the lock.
 */
#include "engine/log/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine::log {
namespace {
std::atomic<Level> threshold{Level::Info};
std::mutex sinkMutex;
std::function<void(Level, const std::string&)> customSink;

void write(Level at, const char* format, va_list args) {
  // Quiet ranks above Error, so as the threshold it drops all four levels.
  if (at < threshold.load()) return;
  // Measuring uses up a va_list, so it runs on a copy and leaves args for the real formatting.
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
  std::lock_guard<std::mutex> lock(sinkMutex);
  // Runs with sinkMutex held, which is not recursive: a sink must not call setSink or log a line
  // that passes the threshold.
  if (customSink) return customSink(at, line);
  std::FILE* out = at >= Level::Warn ? stderr : stdout;
  std::fprintf(out, "%s\n", line.c_str());
  std::fflush(out);
}
}  // namespace

void setLevel(Level level) { threshold = level; }
Level level() { return threshold; }

void setSink(std::function<void(Level, const std::string&)> sink) {
  std::lock_guard<std::mutex> lock(sinkMutex);
  customSink = std::move(sink);
}

#define ENGINE_LOG_AT(name, lvl)       \
  void name(const char* format, ...) { \
    va_list args;                      \
    va_start(args, format);            \
    write(lvl, format, args);          \
    va_end(args);                      \
  }
ENGINE_LOG_AT(debug, Level::Debug)
ENGINE_LOG_AT(info, Level::Info)
ENGINE_LOG_AT(warn, Level::Warn)
ENGINE_LOG_AT(error, Level::Error)
#undef ENGINE_LOG_AT

}  // namespace engine::log
