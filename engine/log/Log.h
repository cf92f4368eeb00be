#pragma once
#include <functional>
#include <string>

// One way to log for the game, the engine, the tools and the server (which links no SDL).
// Lines below the chosen level are dropped. By default info and debug lines go to standard
// output and warnings and errors to standard error, one line each, as the programs always wrote.
namespace engine::log {

enum class Level { Debug, Info, Warn, Error, Quiet };

void setLevel(Level level);
Level level();
// Where lines go instead of the standard streams; an empty function restores them.
void setSink(std::function<void(Level, const std::string&)> sink);

void debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void error(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine::log
