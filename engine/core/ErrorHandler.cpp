/*
 * Keeps one process-wide error handler: reportError passes messages to it, or to the error log
 * when none is set.
 */
#include "engine/core/ErrorHandler.h"

#include "engine/log/Log.h"

namespace engine {
namespace {
std::function<void(const std::string&)> handler;
}
void setErrorHandler(std::function<void(const std::string&)> h) { handler = std::move(h); }
void reportError(const std::string& message) {
  if (handler)
    handler(message);
  else
    engine::log::error("error: %s", message.c_str());
}
}  // namespace engine
