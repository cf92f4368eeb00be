#include <execinfo.h>

#include <cstdlib>

#include "engine/core/CallStack.h"

namespace engine {

std::vector<std::string> callerFrames() {
  void* frames[32];
  const int n = backtrace(frames, 32);
  std::vector<std::string> lines;
  // Frame 0 is this function: the list starts at its caller.
  if (char** names = backtrace_symbols(frames, n)) {
    for (int i = 1; i < n; ++i) lines.emplace_back(names[i]);
    std::free(names);
  }
  return lines;
}

}  // namespace engine
