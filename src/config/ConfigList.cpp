#include "config/ConfigList.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "config/ConfigError.h"

namespace {

// Empty pieces are kept: "1,,2" gives three and an empty text gives one. A stray separator
// therefore reaches the number check and fails there.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

[[noreturn]] void fail(std::string_view text, const std::string& why) {
  throw ConfigInvalid("config list \"" + std::string(text) + "\": " + why);
}

// The numbers of one entry; a fault names the whole text the entry came from.
ConfigEntry parseNumbers(std::string_view entry, std::string_view wholeText) {
  ConfigEntry numbers;
  for (std::string_view piece : split(entry, '_')) {
    const auto value = parseDecimal(piece);
    if (!value || !std::isfinite(*value)) fail(wholeText, "\"" + std::string(piece) + "\" is not a number");
    numbers.push_back(*value);
  }
  return numbers;
}

}  // namespace

// Unlike parseConfigList, this has no empty form: "0" is the single number 0, and an empty text
// raises ConfigInvalid.
ConfigEntry parseConfigNumbers(std::string_view text) { return parseNumbers(text, text); }

std::vector<ConfigEntry> parseConfigList(std::string_view text, std::size_t numbersPerEntry) {
  std::vector<ConfigEntry> entries;
  if (text.empty() || text == "0") return entries;
  for (std::string_view entryText : split(text, ',')) {
    ConfigEntry entry = parseNumbers(entryText, text);
    if (entry.size() != numbersPerEntry)
      fail(text, "entry \"" + std::string(entryText) + "\" needs " + std::to_string(numbersPerEntry) + " numbers");
    entries.push_back(std::move(entry));
  }
  return entries;
}

int wholeConfigNumber(double value, std::string_view text) {
  // The range is tested before the cast because converting a double outside int's range is
  // undefined. The text serves only the error message.
  if (value != std::floor(value) || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    fail(text, std::to_string(value) + " is not a whole number");
  return static_cast<int>(value);
}

ConfigGift parseConfigGift(std::string_view text) {
  ConfigEntry numbers = parseConfigNumbers(text);
  if (numbers.size() != 2) fail(text, "a gift is an item id and a count");
  ConfigGift gift{wholeConfigNumber(numbers[0], text), wholeConfigNumber(numbers[1], text)};
  if (gift.count <= 0) fail(text, "a gift needs a count above 0");
  return gift;
}

std::optional<double> parseDecimal(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string_view::npos || text[0] == '+')
    return std::nullopt;
  double value = 0;
#if defined(__cpp_lib_to_chars)
  // from_chars reads "." whatever the C locale says.
  const char* const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  if (error != std::errc() || end != last) return std::nullopt;
#else
  // The web edition's C++ library has no from_chars for doubles; its C library has one numeric
  // locale, whose point is ".". Out of range as from_chars has it: too large, or so small that
  // it comes out 0 (a subnormal number is in range).
  const std::string whole(text);
  char* end = nullptr;
  errno = 0;
  value = std::strtod(whole.c_str(), &end);
  if (end != whole.c_str() + whole.size()) return std::nullopt;
  if (errno == ERANGE && (value == 0 || !std::isfinite(value))) return std::nullopt;
#endif
  return value;
}
