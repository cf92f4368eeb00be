/*
 * Keeps one process-wide platform value that can be replaced at run time, and converts platforms
 * to and from lowercase names.
 */
#include "engine/platform/TargetPlatform.h"

namespace engine {
namespace {
TargetPlatform current = TargetPlatform::Desktop;
}

TargetPlatform getTargetPlatform() { return current; }
void setTargetPlatform(TargetPlatform p) { current = p; }

std::optional<TargetPlatform> parseTargetPlatform(const std::string& n) {
  if (n == "desktop") return TargetPlatform::Desktop;
  if (n == "android") return TargetPlatform::Android;
  if (n == "iphone") return TargetPlatform::IPhone;
  if (n == "ipad") return TargetPlatform::IPad;
  if (n == "web") return TargetPlatform::Web;
  // Matching is exact, so "Web" or an empty name gives nullopt and leaves the current platform
  // alone.
  return std::nullopt;
}

const char* targetPlatformName(TargetPlatform p) {
  switch (p) {
    case TargetPlatform::Android: return "android";
    case TargetPlatform::IPhone: return "iphone";
    case TargetPlatform::IPad: return "ipad";
    case TargetPlatform::Web: return "web";
    // Desktop ends here too, so the result is never null.
    default: return "desktop";
  }
}

}  // namespace engine
