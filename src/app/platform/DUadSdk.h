#pragma once

// Advertisements through the native side. Android only; iPhone and iPad skip the ad calls;
// the desktop simulates them (see NativeSide).
class DUadSdk {
 public:
  static void doPlayDUadVideo();
  static void doPlayInterstitialAd();
  static void doPlayBannerId();
  static void doHideBannerAd();
};
