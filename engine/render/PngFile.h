#pragma once
#include <string>

namespace engine {

// Writes RGBA pixels (rows `pitch` bytes apart) as a PNG, compressed for speed rather than size:
// a screenshot must not stall the frame that takes it.
bool writePng(const std::string& path, int width, int height, const unsigned char* rgba, int pitch);

}  // namespace engine
