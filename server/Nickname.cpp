/*
 * Checks a nickname by code points but returns it as bytes. The text is first decoded into
 * characters that remember their byte offsets; trimming, counting and the Unicode tests then work
 * on those, and the offsets cut the accepted part out of the original text. Any failed step gives
 * an absent result, never a repaired name.
 */
#include "server/Nickname.h"

#include <unicode/uchar.h>

#include <vector>

namespace updraft::server {

namespace {

struct Character {
  char32_t point;
  std::size_t offset;  // of its first byte
  std::size_t length;  // in bytes
};

// Decodes UTF-8; absent on any malformed, overlong or surrogate sequence.
std::optional<std::vector<Character>> characters(std::string_view text) {
  std::vector<Character> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t point = 0;
    if (lead < 0x80) {
      length = 1;
      point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      point = lead & 0x07;
    } else {
      // A stray continuation byte or a lead of 0xF8 and above ends here.
      return std::nullopt;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end of the text
    // is never read past.
    if (i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits: E9 A3 9E goes from 9 to 0x263 to 0x98DE.
      point = point << 6 | (next & 0x3F);
    }
    // Indexed by sequence length: C0 80 decodes to 0, below the 0x80 that two bytes must reach,
    // and is refused as overlong.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      return std::nullopt;
    }
    points.push_back({point, i, static_cast<std::size_t>(length)});
    i += static_cast<std::size_t>(length);
  }
  return points;
}

// Trimmed at the ends only. Inside a name, a tab or line break is refused as a control character,
// while a plain, no-break or ideographic space stays and counts.
bool isSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' ||
         c == 0xA0 || c == 0x3000;
}

// Control and format characters (zero-width marks, bidirectional overrides) hide or reorder text.
bool isHidden(char32_t c) {
  const auto type = u_charType(static_cast<UChar32>(c));
  return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR;
}

// A character that draws something on its own: not space, not a filler or other ignorable, not a
// mark that only decorates the character before it.
bool isVisible(char32_t c) {
  const auto point = static_cast<UChar32>(c);
  return u_isgraph(point) && !u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) &&
         (U_GET_GC_MASK(point) & U_GC_M_MASK) == 0;
}

}  // namespace

std::string defaultNickname(std::int64_t accountId) {
  return "飞行员" + std::to_string(accountId);
}

std::optional<std::string> validNickname(std::string_view name) {
  const auto decoded = characters(name);
  if (!decoded) return std::nullopt;
  auto first = decoded->begin();
  auto end = decoded->end();
  while (first != end && isSpace(first->point)) ++first;
  while (end != first && isSpace((end - 1)->point)) --end;
  const auto count = end - first;
  // A name of nothing but spaces has count 0 and leaves here, so first and end - 1 below always
  // point at real characters.
  if (count < 1 || count > kMaxNicknameCharacters) return std::nullopt;
  bool visible = false;
  for (auto it = first; it != end; ++it) {
    if (isHidden(it->point)) return std::nullopt;
    visible = visible || isVisible(it->point);
  }
  if (!visible) return std::nullopt;
  const std::size_t from = first->offset;
  // For an ideographic space followed by "ab", from is 3 and to is 4 + 1 = 5, so two bytes are
  // kept.
  const std::size_t to = (end - 1)->offset + (end - 1)->length;
  return std::string(name.substr(from, to - from));
}

}  // namespace updraft::server
