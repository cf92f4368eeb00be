#pragma once
#include <cstdint>

#include "config/DeviceIds.h"

namespace engine {
class Store;
}

// The player's identity in the store: the device id every login sends, which is the player's
// account on the server, and the face id. A stored value out of range counts as absent.
class PlayerIdentity {
 public:
  // Device ids are whole numbers in [1, 2^53 - 1], exact as JSON numbers; older installs hold
  // narrow ones until the server hands them a wide one (config/DeviceIds.h).
  static constexpr std::int64_t kLargestDevice = ::kLargestDevice;
  static constexpr std::int64_t kFirstNewDevice = kFirstWideDevice;
  static constexpr int kFaceCount = 4;
  // The store key of the device id: the one entry whose loss loses the account.
  static constexpr const char* kDeviceKey = "playerDevice";

  static bool isDevice(double id);
  static bool isFace(long long face);
  // The stored device id, or 0 when it is absent or out of range.
  static std::int64_t storedDevice(const engine::Store& store);
  // The stored face id 1..4, or 0 when it is absent or out of range.
  static int storedFace(const engine::Store& store);
  // Makes whatever of the two is absent, and writes both out at once.
  static void ensure(engine::Store& store);
  static void storeFace(engine::Store& store, int face);
  // Takes the wide id the server gave in place of an old one, and writes it out at once: the
  // old id no longer logs in once the new one has.
  static void storeNewDevice(engine::Store& store, std::int64_t id);
};
