/*
 * Turns single fields of a JSON request into plain C++ values, or throws ApiError with
 * kBadParameter. Each reader gets its value by way of field() and then checks type and range
 * itself; faceField() builds on textField(). Nothing is kept between calls.
 */
#include "server/Payload.h"

#include "server/ApiError.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace updraft::server {

namespace {

// The reference points into payload and must not outlive it.
const nlohmann::json& field(const nlohmann::json& payload, std::string_view key) {
  if (!payload.is_object()) throw ApiError(error::kBadParameter);
  const auto found = payload.find(key);
  if (found == payload.end()) throw ApiError(error::kBadParameter);
  return *found;
}

}  // namespace

std::int64_t integerField(const nlohmann::json& payload, std::string_view key, std::int64_t min, std::int64_t max) {
  const auto& value = field(payload, key);
  if (!value.is_number_integer()) throw ApiError(error::kBadParameter);
  // Unsigned values beyond the signed range would wrap; they are out of range anyway.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
    throw ApiError(error::kBadParameter);
  }
  // With a range of -5 to 10, 18446744073709551615 would read here as -1 and pass, had it not been
  // refused above.
  const auto number = value.get<std::int64_t>();
  if (number < min || number > max) throw ApiError(error::kBadParameter);
  return number;
}

double numberField(const nlohmann::json& payload, std::string_view key, double min, double max) {
  const auto& value = field(payload, key);
  if (!value.is_number()) throw ApiError(error::kBadParameter);
  const double number = value.get<double>();
  // NaN compares false with both limits, so only isfinite() stops it.
  if (!std::isfinite(number) || number < min || number > max) throw ApiError(error::kBadParameter);
  return number;
}

std::string textField(const nlohmann::json& payload, std::string_view key) {
  const auto& value = field(payload, key);
  if (!value.is_string()) throw ApiError(error::kBadParameter);
  return value.get<std::string>();
}

int faceField(const nlohmann::json& payload, std::string_view key) {
  const std::string text = textField(payload, key);
  // The length goes first, so text[0] exists; "01" is refused, and "3" gives '3' - '0' = 3.
  if (text.size() != 1 || text[0] < '1' || text[0] > '4') throw ApiError(error::kBadParameter);
  return text[0] - '0';
}

}  // namespace updraft::server
