/*
 * Fills 64 bits from the system through getentropy and turns a failure into an exception.
 */
#include "engine/platform/SecureRandom.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

std::uint64_t SecureRandom::bits64() {
  std::uint64_t value = 0;
  if (getentropy(&value, sizeof value) != 0) {
    // Returning here instead would pass off zero as random.
    throw std::runtime_error(std::string("no secure random bytes: ") + std::strerror(errno));
  }
  return value;
}

}  // namespace engine
