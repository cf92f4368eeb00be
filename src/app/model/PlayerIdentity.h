#pragma once
#include <cstdint>

namespace engine {
class Store;
}

// The player's identity in the store: the device id every login sends, which is the player's
// account on the server, and the face id. A stored value out of range counts as absent.
class PlayerIdentity {
 public:
  // Device ids are whole numbers in [1, 2^53 - 1], exact as JSON numbers; older installs hold
  // small ones. New ids are drawn from [2^52, 2^53): 2^52 values, never guessed or shared.
  static constexpr std::int64_t kLargestDevice = (std::int64_t{1} << 53) - 1;
  static constexpr std::int64_t kFirstNewDevice = std::int64_t{1} << 52;
  static constexpr int kFaceCount = 4;

  static bool isDevice(double id);
  static bool isFace(long long face);
  // The stored device id, or 0 when it is absent or out of range.
  static std::int64_t storedDevice(const engine::Store& store);
  // The stored face id 1..4, or 0 when it is absent or out of range.
  static int storedFace(const engine::Store& store);
  // Makes whatever of the two is absent, and writes both out at once.
  static void ensure(engine::Store& store);
  static void storeFace(engine::Store& store, int face);
};
