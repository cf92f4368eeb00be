#pragma once

// Advertisements through the native side. Android only; the desktop simulates them (see
// NativeSide). Where ads cannot show (iPhone and iPad, a desktop with ads "none") a play request
// is answered "not loaded" at once.
class DUadSdk {
 public:
  static void doPlayDUadVideo();
  static void doPlayInterstitialAd();
  static void doPlayBannerId();
  static void doHideBannerAd();
};
