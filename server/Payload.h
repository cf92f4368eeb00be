#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace updraft::server {

// Field readers of a request payload: a missing field, a wrong type or a value out of range
// answers code 201.
std::int64_t integerField(const nlohmann::json& payload, std::string_view key, std::int64_t min, std::int64_t max);
// A finite number in [min, max].
double numberField(const nlohmann::json& payload, std::string_view key, double min, double max);
std::string textField(const nlohmann::json& payload, std::string_view key);
// A face id sent as text, "1" to "4".
int faceField(const nlohmann::json& payload, std::string_view key);

}  // namespace updraft::server
