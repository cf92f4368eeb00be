#pragma once

#include <optional>
#include <string>
#include <string_view>

// The wire codec of the game's HTTP envelope: standard alphabet with "=" padding.
// Decoding is strict about characters and length but, like the peers it talks to, turns
// padding into zero bits and drops one trailing zero byte from the result.
class Base64 {
 public:
  static std::string encode(std::string_view bytes);
  // Absent when the text holds a character outside the alphabet and "=", or its length is
  // not a multiple of four, or a group carries fewer than two counted characters.
  static std::optional<std::string> decode(std::string_view text);
};
