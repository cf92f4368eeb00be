#include "engine/core/Characters.h"

namespace engine {

std::size_t characterCount(const std::string& utf8) { return characterBoundaries(utf8).size() - 1; }

std::string firstCharacters(const std::string& utf8, std::size_t count) {
  const auto at = characterBoundaries(utf8);
  return count + 1 >= at.size() ? utf8 : utf8.substr(0, at[count]);
}

std::vector<char32_t> codePoints(const std::string& utf8) {
  std::vector<char32_t> out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    const auto* start = p;
    const unsigned char lead = *p++;
    const int more = lead < 0x80                   ? 0
                     : lead >= 0xC2 && lead < 0xE0 ? 1
                     : lead >= 0xE0 && lead < 0xF0 ? 2
                     : lead >= 0xF0 && lead < 0xF5 ? 3
                                                   : -1;
    char32_t c = more == 0 ? lead : more == 1 ? lead & 0x1F : more == 2 ? lead & 0x0F : lead & 0x07;
    bool good = more >= 0 && end - p >= more;
    for (int k = 0; good && k < more; ++k, ++p) {
      good = (*p & 0xC0) == 0x80;
      c = (c << 6) | (*p & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are as broken as a stray byte.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    good = good && c >= kSmallest[more] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    if (!good) p = start + 1;
    out.push_back(good ? c : kBrokenCodePoint);
  }
  return out;
}

std::string withoutLastCharacter(const std::string& utf8) {
  const auto at = characterBoundaries(utf8);
  return at.size() < 2 ? utf8 : utf8.substr(0, at[at.size() - 2]);
}

}  // namespace engine
