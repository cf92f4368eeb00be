#include "app/model/PlayerIdentity.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/platform/SecureRandom.h"
#include "engine/platform/Store.h"

namespace {
constexpr const char* kPlayerDevice = PlayerIdentity::kDeviceKey;
constexpr const char* kFaceId = "faceId";
}  // namespace

bool PlayerIdentity::isDevice(double id) {
  return std::isfinite(id) && id == std::trunc(id) && id >= 1 && id <= static_cast<double>(kLargestDevice);
}

bool PlayerIdentity::isFace(long long face) { return face >= 1 && face <= kFaceCount; }

std::int64_t PlayerIdentity::storedDevice(const engine::Store& store) {
  // Read as a double: new ids are wider than the store's integers, and old integer ids read alike.
  const double id = store.getDoubleForKey(kPlayerDevice, 0);
  return isDevice(id) ? static_cast<std::int64_t>(id) : 0;
}

int PlayerIdentity::storedFace(const engine::Store& store) {
  const int face = store.getIntegerForKey(kFaceId, 0);
  return isFace(face) ? face : 0;
}

void PlayerIdentity::ensure(engine::Store& store) {
  if (storedDevice(store) == 0) {
    const auto id = kFirstNewDevice + static_cast<std::int64_t>(engine::SecureRandom::bits64() % kFirstNewDevice);
    store.setDoubleForKey(kPlayerDevice, static_cast<double>(id));
  }
  if (storedFace(store) == 0) store.setIntegerForKey(kFaceId, engine::Random::shared().integer(1, kFaceCount));
  // The identity must survive a crash or a failed login, so it is written out at once.
  store.flush();
}

void PlayerIdentity::storeFace(engine::Store& store, int face) {
  if (!isFace(face)) return;
  store.setIntegerForKey(kFaceId, face);
  store.flush();
}

void PlayerIdentity::storeNewDevice(engine::Store& store, std::int64_t id) {
  if (!isWideDevice(id)) return;
  store.setDoubleForKey(kPlayerDevice, static_cast<double>(id));
  store.flush();
}
