/*
 * Routes a vibration request by platform: iPhone and iPad get an object method and lose the
 * duration, while every other platform gets a static call carrying it.
 */
#include "app/platform/platformFunction.h"

#include "app/platform/NativeSide.h"
#include "engine/platform/TargetPlatform.h"

void platformFunction::enableDeviceVibrate(int ms) {
  auto p = engine::getTargetPlatform();
  if (p == engine::TargetPlatform::IPhone || p == engine::TargetPlatform::IPad)
    nativeSide().callObjectMethod("ios", "enableDeviceVibrate");
  else
    nativeSide().callStaticMethod("PlatformFunction", "enableDeviceVibrate", "(I)V", {ms});
}
