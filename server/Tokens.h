#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace updraft::server {

// Login tokens: 128 random bits as 32 hex digits. Only their SHA-256 digest is stored.
std::string newToken();
// A new token with its digest, made before the transaction that stores it.
struct IssuedToken {
  std::string token;
  std::string digest;
};
IssuedToken issueToken();
// A wide device id drawn at random (config/DeviceIds.h), for an account moved off an old one.
std::int64_t newWideDevice();
std::string tokenDigest(std::string_view token);

}  // namespace updraft::server
