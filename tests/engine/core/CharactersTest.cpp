#include <gtest/gtest.h>

#include "engine/core/Characters.h"

using engine::codePoints;
using engine::kBrokenCodePoint;

// What a font is asked for: each code point once, and a broken byte as a broken one (never as a
// character some font might have).
TEST(Characters, CodePointsOfWellFormedAndBrokenText) {
  constexpr char32_t X = kBrokenCodePoint;
  struct Case {
    const char* text;
    std::vector<char32_t> points;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {U'a'}},
      {"\xC3\xA9", {0xE9}},              // é, two bytes
      {"纸", {0x7EB8}},                  // three bytes
      {"\xF0\x9F\x98\x80", {0x1F600}},   // 😀, four bytes
      {"\xF4\x8F\xBF\xBF", {0x10FFFF}},  // the last code point
      {"a\x80"
       "b",
       {U'a', X, U'b'}},  // a stray continuation byte
      {"\xC3"
       "a",
       {X, U'a'}},                         // a sequence cut short by a letter
      {"\xE7\xBA", {X, X}},                // cut short by the end
      {"\xC0\xAF", {X, X}},                // an overlong "/"
      {"\xE0\x80\xAF", {X, X, X}},         // overlong in three bytes
      {"\xED\xA0\x80", {X, X, X}},         // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", {X, X, X, X}},  // past the last plane
      {"\xFF", {X}},
  };
  for (const auto& c : cases) EXPECT_EQ(codePoints(c.text), c.points) << c.text;
}
