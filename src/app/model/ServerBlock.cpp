/*
 * Reads loosely typed server JSON into numbers, flags, text and id maps. number() is the base and
 * takes JSON numbers as well as numeric text; integer() and flag() fall back on it, and the two
 * map readers put ids and values through integer(). A value that cannot be read gives nullopt, and
 * inside a map block just that entry is left out.
 */
#include "app/model/ServerBlock.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "config/ConfigList.h"

namespace serverBlock {
namespace {
// member() returns a reference to it, so it has to outlive the call.
const nlohmann::json kNull;

// Surrounding blanks are dropped, so " 12 " reads as 12; blank text gives nothing.
std::optional<double> parseNumber(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  const auto last = s.find_last_not_of(" \t\r\n") + 1;
  return parseDecimal(std::string_view(s).substr(first, last - first));
}

// Object keys are text, so the key is wrapped as a JSON string and read like any numeric text.
std::optional<int> idFromKey(const std::string& key) { return integer<int>(nlohmann::json(key)); }

// Repeated ids add up: [[3,2],[3,5]] gives 7 of item 3.
void addCount(IdMap& out, const nlohmann::json& id, const nlohmann::json& count) {
  auto i = integer<int>(id);
  auto n = integer<int>(count);
  if (i && n) out[*i] += *n;
}
}  // namespace

// The result points into `record` or at the shared null, so the record has to outlive it.
const nlohmann::json& member(const nlohmann::json& record, const char* key) {
  if (!record.is_object()) return kNull;
  auto it = record.find(key);
  return it == record.end() ? kNull : *it;
}

std::optional<double> number(const nlohmann::json& v) {
  std::optional<double> out;
  if (v.is_number())
    out = v.get<double>();
  else if (v.is_string())
    out = parseNumber(v.get_ref<const std::string&>());
  // Callers can truncate and compare without meeting NaN or infinity.
  if (out && !std::isfinite(*out)) return std::nullopt;
  return out;
}

// Out-of-range values give nullopt instead of being clamped: 3000000000 fails as int but fits long
// long. Fractions and text go through double and lose their fraction, so "3.9" gives 3.
template <class Int>
std::optional<Int> integer(const nlohmann::json& v) {
  if (v.is_number_integer()) {
    // Exact for ids beyond the precision of a double.
    if (v.is_number_unsigned()) {
      // Read as unsigned, because a value above the long long range would turn negative if read as
      // signed.
      auto u = v.get<unsigned long long>();
      if (u > static_cast<unsigned long long>(std::numeric_limits<Int>::max())) return std::nullopt;
      return static_cast<Int>(u);
    }
    auto s = v.get<long long>();
    if (s < std::numeric_limits<Int>::min() || s > std::numeric_limits<Int>::max()) return std::nullopt;
    return static_cast<Int>(s);
  }
  auto d = number(v);
  if (!d) return std::nullopt;
  double whole = std::trunc(*d);
  // The upper bound is exclusive: max() + 1 is exactly representable, max() may not be.
  if (whole < static_cast<double>(std::numeric_limits<Int>::min()) ||
      whole >= static_cast<double>(std::numeric_limits<Int>::max()) + 1.0)
    return std::nullopt;
  return static_cast<Int>(whole);
}
// The template body is only in this source file, so another integer type needs its own line here.
template std::optional<int> integer<int>(const nlohmann::json&);
template std::optional<long long> integer<long long>(const nlohmann::json&);

// Malformed text gives a discarded value instead of an exception. The outermost level has depth 0:
// with a limit of 2, [[1]] passes and [[[1]]] does not.
nlohmann::json parse(const std::string& text) {
  bool tooDeep = false;
  // Deeper levels are skipped as they are read (the parser itself keeps no call stack), and the
  // whole text then counts as not JSON.
  auto value = nlohmann::json::parse(
      text,
      [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        using Event = nlohmann::json::parse_event_t;
        // `depth` counts the arrays and objects around the one that starts.
        if ((event == Event::array_start || event == Event::object_start) && depth >= kMaxDepth) tooDeep = true;
        return !tooDeep;
      },
      false);
  // Skipping can leave a partly filled value, so it is replaced as a whole.
  return tooDeep ? nlohmann::json(nlohmann::json::value_t::discarded) : value;
}

// The leading type name tells a number 5 from the text "5"; the value is cut after 40 bytes.
std::string brief(const nlohmann::json& v) {
  constexpr std::size_t kPrefix = 40;
  std::string shown = v.dump();
  if (shown.size() > kPrefix) shown = shown.substr(0, kPrefix) + "...";
  return std::string(v.type_name()) + " " + shown;
}

// A string comes back without quotes, null as empty text, and other values in their JSON form.
std::string text(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

std::optional<bool> flag(const nlohmann::json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (auto n = number(v)) return *n != 0;
  return std::nullopt;
}

// Array positions count as ids from 1, and an unreadable entry still uses up its position:
// [1,null,2] gives {1:1, 3:2}. Object ids below 1 are dropped to match.
std::optional<IdMap> statusesById(const nlohmann::json& block) {
  IdMap out;
  if (block.is_array()) {
    for (std::size_t i = 0; i < block.size(); ++i)
      if (auto status = integer<int>(block[i])) out[static_cast<int>(i) + 1] = *status;
  } else if (block.is_object()) {
    for (auto& [key, value] : block.items()) {
      auto id = idFromKey(key);
      auto status = integer<int>(value);
      if (id && *id >= 1 && status) out[*id] = *status;
    }
  } else {
    // Tells a block of the wrong kind from an empty one, which gives an empty map.
    return std::nullopt;
  }
  return out;
}

// {"3":2,"5":1}, [[3,2],[5,1]] and [{"3":2},{"5":1}] all give the same map. Array entries of
// another shape are skipped.
std::optional<IdMap> itemCounts(const nlohmann::json& block) {
  IdMap out;
  auto addObject = [&](const nlohmann::json& object) {
    for (auto& [key, value] : object.items()) addCount(out, nlohmann::json(key), value);
  };
  if (block.is_object()) {
    addObject(block);
  } else if (block.is_array()) {
    for (auto& entry : block) {
      if (entry.is_array() && entry.size() == 2)
        addCount(out, entry[0], entry[1]);
      else if (entry.is_object())
        addObject(entry);
    }
  } else {
    return std::nullopt;
  }
  return out;
}

}  // namespace serverBlock
