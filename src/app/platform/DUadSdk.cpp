#include "app/platform/DUadSdk.h"

#include "app/core/DUVideo.h"
#include "app/platform/NativeSide.h"
#include "engine/app/Director.h"

namespace {
// A play request the native side will not answer is answered here, in a later frame as the
// native side would: the advertisement did not load.
void adCall(const char* cls, const char* method, void (*notLoaded)() = nullptr) {
  NativeSide& side = nativeSide();
  if (side.showsAds()) {
    side.callStaticMethod(cls, method, "()V", {});
  } else if (notLoaded) {
    if (auto* d = engine::Director::get()) d->performInMainThread(notLoaded);
  }
}
}  // namespace

void DUadSdk::doPlayDUadVideo() { adCall("DUVideo", "playVideoAd", onVideoNotLoadCallback); }
void DUadSdk::doPlayInterstitialAd() {
  adCall("InterstitialVideo", "playInterstitialVideo", onInterstitialVideoNotLoadCallback);
}
void DUadSdk::doPlayBannerId() { adCall("DUBanner", "playBannerAd"); }
void DUadSdk::doHideBannerAd() { adCall("DUBanner", "hideBannerAd"); }
