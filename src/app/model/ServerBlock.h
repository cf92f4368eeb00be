#pragma once
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

// Readers for the values of server blocks. Servers send numbers either as numbers or as numeric
// text, and id-indexed lists either as arrays or as objects keyed by the id; these readers accept
// every such form and report what they cannot read as absent instead of throwing.
namespace serverBlock {

// Arrays and objects nested deeper than this are refused whole: every later walk over a value
// (printing it, for one) recurses.
inline constexpr int kMaxDepth = 64;

// Parses JSON text; a discarded value when it is not JSON or is nested deeper than kMaxDepth.
nlohmann::json parse(const std::string& text);
// A value for a log line: its type and the first few characters of its text.
std::string brief(const nlohmann::json& v);

// The record's field, or null when the record is not an object or lacks the field.
const nlohmann::json& member(const nlohmann::json& record, const char* key);

// A finite number given as a number or as numeric text (surrounding blanks allowed).
std::optional<double> number(const nlohmann::json& v);
// The whole part of number(v), when it fits the type.
template <class Int>
std::optional<Int> integer(const nlohmann::json& v);
// Text as text, numbers spelled out, null as "".
std::string text(const nlohmann::json& v);
// A boolean given as a boolean or as a number (non-zero is true).
std::optional<bool> flag(const nlohmann::json& v);

using IdMap = std::map<int, int>;
// A list indexed by 1-based id: an array (its first element is id 1) or an object keyed by the id.
// Entries whose id or value is unreadable, and ids below 1, are left out; a block of any other
// kind reads as absent.
std::optional<IdMap> statusesById(const nlohmann::json& block);
// Item id to count: an object keyed by the id, or an array of [id, count] pairs or of such
// objects (counts of a repeated id add up). Unreadable entries are left out; a block of any other
// kind reads as absent.
std::optional<IdMap> itemCounts(const nlohmann::json& block);

}  // namespace serverBlock
