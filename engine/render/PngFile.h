#pragma once
#include <optional>
#include <string>

// PNG files without SDL: sizes from headers, and fast writing for screenshots.
namespace engine {

struct PixelSize {
  int width = 0, height = 0;
};
// A PNG's size from its header (the signature, then the IHDR chunk), without decoding it; nothing
// when the file is not a PNG or cannot be read.
std::optional<PixelSize> pngSize(const std::string& fullPath);

// Writes RGBA pixels (rows `pitch` bytes apart) as a PNG, compressed for speed rather than size:
// a screenshot must not stall the frame that takes it.
bool writePng(const std::string& path, int width, int height, const unsigned char* rgba, int pitch);

}  // namespace engine
