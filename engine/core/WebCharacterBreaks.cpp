#include <emscripten/emscripten.h>

#include "engine/core/Characters.h"

namespace engine {
namespace {
// The browser's Intl.Segmenter finds the characters; their UTF-8 byte offsets go to `out`.
// Answers -1 where the browser has no segmenter or the text is not valid UTF-8 (its decoded
// length would not add up).
// clang-format off
EM_JS(int, browserCharacterBreaks, (const char* text, int length, int* out), {
  if (typeof Intl === "undefined" || typeof Intl.Segmenter !== "function") return -1;
  if (!Module.updraftGraphemes) Module.updraftGraphemes = new Intl.Segmenter(undefined, {granularity: "grapheme"});
  let at = 0, n = 0;
  for (const part of Module.updraftGraphemes.segment(UTF8ToString(text, length))) {
    at += lengthBytesUTF8(part.segment);
    HEAP32[(out >> 2) + n++] = at;
  }
  return at === length ? n : -1;
});
// clang-format on
}  // namespace

std::vector<std::size_t> characterBoundaries(const std::string& utf8) {
  std::vector<std::size_t> out{0};
  if (utf8.empty()) return out;
  std::vector<int> ends(utf8.size());
  const int n = browserCharacterBreaks(utf8.data(), static_cast<int>(utf8.size()), ends.data());
  if (n > 0) {
    out.insert(out.end(), ends.begin(), ends.begin() + n);
    return out;
  }
  // No segmenter, or broken text: one character per code point (every byte but a continuation one).
  for (std::size_t i = 1; i < utf8.size(); ++i)
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) out.push_back(i);
  out.push_back(utf8.size());
  return out;
}

}  // namespace engine
