#include "engine/core/Characters.h"

#include <cstddef>
#include <utility>

namespace engine {

std::size_t characterCount(const std::string& utf8) { return characterBoundaries(utf8).size() - 1; }

std::string firstCharacters(const std::string& utf8, std::size_t count) {
  const auto at = characterBoundaries(utf8);
  return count + 1 >= at.size() ? utf8 : utf8.substr(0, at[count]);
}

namespace {

// How many continuation bytes follow a lead byte; -1 for a byte no character starts with.
int continuationBytes(unsigned char lead) {
  if (lead < 0x80) return 0;
  if (lead >= 0xC2 && lead < 0xE0) return 1;
  if (lead >= 0xE0 && lead < 0xF0) return 2;
  if (lead >= 0xF0 && lead < 0xF5) return 3;
  return -1;
}

// The code point that starts at p and the bytes it takes; a broken one is kBrokenCodePoint and
// takes one byte, so that the next byte is read afresh.
std::pair<char32_t, std::ptrdiff_t> decodeAt(const unsigned char* p, const unsigned char* end) {
  constexpr std::pair<char32_t, std::ptrdiff_t> kBroken{kBrokenCodePoint, 1};
  const int more = continuationBytes(*p);
  if (more < 0 || end - p - 1 < more) return kBroken;
  static constexpr unsigned char kLeadBits[] = {0x7F, 0x1F, 0x0F, 0x07};
  char32_t c = *p & kLeadBits[more];
  for (int k = 1; k <= more; ++k) {
    if ((p[k] & 0xC0) != 0x80) return kBroken;
    c = (c << 6) | (p[k] & 0x3F);
  }
  // Overlong forms, surrogates and values past the last plane are as broken as a stray byte.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kBroken;
  return {c, 1 + more};
}

}  // namespace

std::vector<char32_t> codePoints(const std::string& utf8) {
  std::vector<char32_t> out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    const auto [c, length] = decodeAt(p, end);
    out.push_back(c);
    p += length;
  }
  return out;
}

std::string withoutLastCharacter(const std::string& utf8) {
  const auto at = characterBoundaries(utf8);
  return at.size() < 2 ? utf8 : utf8.substr(0, at[at.size() - 2]);
}

}  // namespace engine
