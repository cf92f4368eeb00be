/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. Both
 * directions share kAlphabet: encode() indexes it by 6-bit value, and decode() uses a reverse
 * table derived from it at compile time, so the two cannot drift apart.
 */
#include "config/Base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kPadding = -1;
constexpr int kInvalid = -2;

constexpr std::array<int, 256> makeDecodeTable() {
  std::array<int, 256> table{};
  table.fill(kInvalid);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  }
  table[static_cast<unsigned char>('=')] = kPadding;
  return table;
}

constexpr std::array<int, 256> kDecodeTable = makeDecodeTable();

}  // namespace

std::string Base64::encode(std::string_view bytes) {
  // Written by index into a string sized once: every answer of the server passes here.
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  char* next = out.data();
  // Plain char may be signed; without the cast a byte of 0x80 or more would spread ones over the
  // rest of the group.
  const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    *next++ = kAlphabet[group >> 18 & 63];
    *next++ = kAlphabet[group >> 12 & 63];
    *next++ = kAlphabet[group >> 6 & 63];
    *next++ = kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One left-over byte writes two characters and two write three; the "=" already filling the
    // string stays as padding. "M" gives "TQ==" and "Ma" gives "TWE=".
    std::uint32_t group = byte(i) << 16;
    if (rest == 2) group |= byte(i + 1) << 8;
    *next++ = kAlphabet[group >> 18 & 63];
    *next++ = kAlphabet[group >> 12 & 63];
    if (rest == 2) *next = kAlphabet[group >> 6 & 63];
  }
  return out;
}

std::optional<std::string> Base64::decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t group = 0;
    int counted = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int value = kDecodeTable[static_cast<unsigned char>(text[i + k])];
      if (value == kInvalid) return std::nullopt;
      // Shifts for padding too, so the counted bits end up in their usual places.
      group <<= 6;
      if (value != kPadding) {
        group |= static_cast<std::uint32_t>(value);
        ++counted;
      }
    }
    // Two counted characters make two bytes and three make three: the padding's zero bits
    // fill the last one. Fewer than two cannot make a byte.
    if (counted < 2) return std::nullopt;
    const int bytes = counted == 2 ? 2 : 3;
    out += static_cast<char>(group >> 16 & 0xFF);
    out += static_cast<char>(group >> 8 & 0xFF);
    if (bytes == 3) out += static_cast<char>(group & 0xFF);
  }
  // Removes the extra byte a padded group made: "TQ==" came out as "M" and a zero byte. Only one
  // is dropped, and an unpadded end is treated alike, so "AAAA" returns two zero bytes.
  if (!out.empty() && out.back() == '\0') out.pop_back();
  return out;
}
