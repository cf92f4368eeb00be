#pragma once

#include <string>
#include <string_view>

namespace updraft::server {

// Login tokens: 128 random bits as 32 hex digits. Only their SHA-256 digest is stored.
std::string newToken();
std::string tokenDigest(std::string_view token);

}  // namespace updraft::server
