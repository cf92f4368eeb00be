#pragma once
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The list texts of the static tables: entries joined by ",", the numbers of an entry joined by
// "_". The text "0" (or an empty text) is the empty list.
using ConfigEntry = std::vector<double>;

// Parses a list whose entries each hold exactly `numbersPerEntry` numbers; anything else raises
// ConfigInvalid naming the text.
std::vector<ConfigEntry> parseConfigList(std::string_view text, std::size_t numbersPerEntry);

// Parses one entry of numbers joined by "_" (such as "1.2_1.5_1.7_2.0"), of any length.
ConfigEntry parseConfigNumbers(std::string_view text);

// The whole text as one decimal number (digits, sign, point, exponent; no spaces, no leading "+",
// no hexadecimal), or none, also for a number too large for a double. The point is "." whatever
// the C locale, and every C++ library the game is built with reads it alike.
std::optional<double> parseDecimal(std::string_view text);

// The number as an integer; raises ConfigInvalid when it is not whole.
int wholeConfigNumber(double value, std::string_view text);

// A gift text "itemId_count" (sign-in days, achievements).
struct ConfigGift {
  int itemId;
  int count;
};
ConfigGift parseConfigGift(std::string_view text);
