#include "engine/platform/StorePersistence.h"

namespace engine {

// By value for the seam's sake: the web's keeps it until its folder is mounted.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void mountPersistentFolder(const std::string&, std::function<void(bool)> ready) { ready(true); }

void persistWrites() {}

}  // namespace engine
