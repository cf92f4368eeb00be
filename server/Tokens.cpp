/*
 * Draws login tokens from OpenSSL's random source and reduces a token to a SHA-256 digest.
 */
#include "server/Tokens.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <stdexcept>

namespace updraft::server {

std::string newToken() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("no random bytes for a token");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  // High half first: byte 0x0a becomes 0a, its zero kept, so the length stays 32.
  for (unsigned char byte : bytes) {
    token += kHex[byte >> 4];
    token += kHex[byte & 15];
  }
  return token;
}

std::string tokenDigest(std::string_view token) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest.data());
  // Raw bytes, not hex: the explicit size keeps a digest that contains zero bytes whole.
  return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

}  // namespace updraft::server
