#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Characters as a reader counts them: user-perceived characters (grapheme clusters), so that
// a family emoji, a flag or a letter with its accents is one, and none is ever cut in half.

// Byte offsets where the characters of UTF-8 text start, followed by the text's size. (The
// desktop asks ICU, the browser its own Intl.Segmenter.)
std::vector<std::size_t> characterBoundaries(const std::string& utf8);
// Number of characters in UTF-8 text.
std::size_t characterCount(const std::string& utf8);
// The first `count` characters of UTF-8 text.
std::string firstCharacters(const std::string& utf8, std::size_t count);
// The text without its last character.
std::string withoutLastCharacter(const std::string& utf8);

// The Unicode code points of UTF-8 text; a broken sequence's first byte becomes
// kBrokenCodePoint, and reading goes on after it.
inline constexpr char32_t kBrokenCodePoint = 0xFFFFFFFF;
std::vector<char32_t> codePoints(const std::string& utf8);

}  // namespace engine
