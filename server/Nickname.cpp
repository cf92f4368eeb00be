#include "server/Nickname.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <memory>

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

bool isSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == 0xA0 || c == 0x3000;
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

// Byte offsets where the user-perceived characters (grapheme clusters) of valid UTF-8 text
// start, with its end last.
std::vector<std::size_t> clusterStarts(std::string_view text) {
  std::vector<std::size_t> starts{0};
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UText, decltype(&utext_close)> utf8(
      utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status), utext_close);
  std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> breaks(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status),
                                                                ubrk_close);
  if (U_SUCCESS(status)) ubrk_setUText(breaks.get(), utf8.get(), &status);
  if (U_FAILURE(status)) return {};
  for (int32_t at = ubrk_next(breaks.get()); at != UBRK_DONE; at = ubrk_next(breaks.get()))
    starts.push_back(static_cast<std::size_t>(at));
  return starts;
}

}  // namespace

std::string defaultNickname(std::int64_t accountId) { return "飞行员" + std::to_string(accountId); }

std::optional<std::string> validNickname(std::string_view name) {
  const auto decoded = characters(name);
  if (!decoded) return std::nullopt;
  auto first = decoded->begin();
  auto end = decoded->end();
  while (first != end && isSpace(first->point)) ++first;
  while (end != first && isSpace((end - 1)->point)) --end;
  if (first == end) return std::nullopt;
  const std::size_t from = first->offset;
  const std::size_t to = (end - 1)->offset + (end - 1)->length;
  // A family emoji or a flag is one character to the player, and one here.
  const auto starts = clusterStarts(name.substr(from, to - from));
  const auto count = static_cast<int>(starts.size()) - 1;
  if (count < 1 || count > kMaxNicknameCharacters) return std::nullopt;
  bool visible = false;
  std::size_t cluster = 0;
  char32_t clusterBase = 0;
  for (auto it = first; it != end; ++it) {
    const bool startsCluster = cluster < starts.size() && it->offset - from == starts[cluster];
    if (startsCluster) {
      ++cluster;
      clusterBase = it->point;
    }
    // Joiners and tags live inside emoji sequences; anywhere else they hide or reorder text.
    const bool insideEmoji =
        !startsCluster && u_hasBinaryProperty(static_cast<UChar32>(clusterBase), UCHAR_EXTENDED_PICTOGRAPHIC);
    if (isHidden(it->point) && !insideEmoji) return std::nullopt;
    visible = visible || isVisible(it->point);
  }
  if (!visible) return std::nullopt;
  return std::string(name.substr(from, to - from));
}

}  // namespace updraft::server
