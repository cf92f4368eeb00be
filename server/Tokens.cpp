/*
 * Draws login tokens and device ids from OpenSSL's random source, and throws when that source
 * fails; a token's digest is taken over its 32 hex digits, not over the 16 bytes behind them.
 */
#include "server/Tokens.h"

#include "config/DeviceIds.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <stdexcept>

namespace updraft::server {

namespace {

template <std::size_t n>
std::array<unsigned char, n> randomBytes() {
  std::array<unsigned char, n> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) throw std::runtime_error("no random bytes");
  return bytes;
}

}  // namespace

std::int64_t newWideDevice() {
  std::uint64_t bits = 0;
  for (unsigned char byte : randomBytes<8>()) bits = bits << 8 | byte;
  // The remainder is below kFirstWideDevice, so the id lies from kFirstWideDevice up to, but not
  // including, twice that.
  return kFirstWideDevice + static_cast<std::int64_t>(bits % static_cast<std::uint64_t>(kFirstWideDevice));
}

std::string newToken() {
  const auto bytes = randomBytes<16>();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char byte : bytes) {
    token += kHex[byte >> 4];
    token += kHex[byte & 15];
  }
  return token;
}

std::string tokenDigest(std::string_view token) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest.data());
  // Raw bytes, zeros possibly among them, hence the explicit length.
  return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

IssuedToken issueToken() {
  IssuedToken issued{newToken(), {}};
  issued.digest = tokenDigest(issued.token);
  return issued;
}

}  // namespace updraft::server
