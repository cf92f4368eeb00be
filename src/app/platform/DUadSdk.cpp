/*
 * Passes each ad action to a static method on the native side through one shared helper, which
 * does nothing on iPhone and iPad.
 */
#include "app/platform/DUadSdk.h"

#include "app/platform/NativeSide.h"
#include "engine/platform/TargetPlatform.h"

namespace {
void adCall(const char* cls, const char* method) {
  auto p = engine::getTargetPlatform();
  if (p == engine::TargetPlatform::IPhone || p == engine::TargetPlatform::IPad) return;
  // "()V" is the JNI signature of a method with no arguments and no result.
  nativeSide().callStaticMethod(cls, method, "()V", {});
}
}  // namespace

void DUadSdk::doPlayDUadVideo() { adCall("DUVideo", "playVideoAd"); }
void DUadSdk::doPlayInterstitialAd() { adCall("InterstitialVideo", "playInterstitialVideo"); }
void DUadSdk::doPlayBannerId() { adCall("DUBanner", "playBannerAd"); }
void DUadSdk::doHideBannerAd() { adCall("DUBanner", "hideBannerAd"); }
