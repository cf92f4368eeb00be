#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace updraft::server {

// Login tokens: 128 random bits as 32 hex digits. Only their SHA-256 digest is stored.
std::string newToken();
// A wide device id drawn at random (config/DeviceIds.h), for an account moved off an old one.
std::int64_t newWideDevice();
std::string tokenDigest(std::string_view token);

}  // namespace updraft::server
