/*
 * Finds where reader-visible characters start in UTF-8 text by letting ICU walk the bytes in
 * place.
 */
#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>

#include "engine/core/Characters.h"

namespace engine {

// ICU's character break iterator decides where one ends.
std::vector<std::size_t> characterBoundaries(const std::string& utf8) {
  std::vector<std::size_t> out{0};
  if (utf8.empty()) return out;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UText, decltype(&utext_close)> text(
      utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status), utext_close);
  std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> breaks(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status),
                                                                ubrk_close);
  if (U_SUCCESS(status)) ubrk_setUText(breaks.get(), text.get(), &status);
  if (U_FAILURE(status)) {
    // Without a working iterator the whole text counts as one character.
    out.push_back(utf8.size());
    return out;
  }
  // Positions over a UTF-8 UText are byte offsets: a lone two-byte letter gives {0, 2}. The 0 is
  // already in out.
  for (int32_t at = ubrk_next(breaks.get()); at != UBRK_DONE; at = ubrk_next(breaks.get()))
    out.push_back(static_cast<std::size_t>(at));
  if (out.back() != utf8.size()) out.push_back(utf8.size());
  return out;
}

}  // namespace engine
