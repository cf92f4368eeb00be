#include "engine/platform/StorePersistence.h"

namespace engine {

void mountPersistentFolder(const std::string&, std::function<void(bool)> ready) { ready(true); }

void persistWrites() {}

}  // namespace engine
