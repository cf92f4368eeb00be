#pragma once
#include <optional>
#include <string>

namespace engine {

enum class TargetPlatform { Desktop, Android, IPhone, IPad, Web };

// The platform the game believes it runs on: the desktop here (the web edition sets Web),
// overridable for tests and the driver so phone-only paths can be exercised.
TargetPlatform getTargetPlatform();
void setTargetPlatform(TargetPlatform p);
std::optional<TargetPlatform> parseTargetPlatform(const std::string& name);
const char* targetPlatformName(TargetPlatform p);

}  // namespace engine
