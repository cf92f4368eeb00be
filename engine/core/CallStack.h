#pragma once
#include <string>
#include <vector>

namespace engine {

// The frames above the caller, innermost first, one readable line each (for the error log).
std::vector<std::string> callerFrames();

}  // namespace engine
