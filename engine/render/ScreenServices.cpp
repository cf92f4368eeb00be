/*
 * Holds the one process-wide pointer to the current screen services, without owning it.
 */
#include "engine/render/ScreenServices.h"

namespace engine {
namespace {
ScreenServices* installed = nullptr;
}

ScreenServices* ScreenServices::current() { return installed; }
void ScreenServices::install(ScreenServices* services) { installed = services; }

}  // namespace engine
