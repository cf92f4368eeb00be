#include <emscripten/emscripten.h>

#include <sstream>

#include "engine/core/CallStack.h"

namespace engine {

std::vector<std::string> callerFrames() {
  const int flags = EM_LOG_C_STACK | EM_LOG_NO_PATHS;
  std::string text(static_cast<std::size_t>(emscripten_get_callstack(flags, nullptr, 0)), '\0');
  emscripten_get_callstack(flags, text.data(), static_cast<int>(text.size()));
  std::vector<std::string> lines;
  std::istringstream in(text.c_str());
  // The first lines are the browser's own frames for this function and the one above.
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line.find("callerFrames") == std::string::npos) lines.push_back(line);
  return lines;
}

}  // namespace engine
