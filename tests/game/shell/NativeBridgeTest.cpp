/*
 * Checks how ad and vibration requests are answered or passed on, by platform. On the desktop the
 * ads setting decides which event comes back and when; on a phone the calls are recorded as native
 * calls. The harness's trace is the evidence in both tests.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameSettings.h"
#include "app/core/AppEvent.h"
#include "app/platform/DUadSdk.h"
#include "app/platform/platformFunction.h"
#include "support/GameHarness.h"

namespace {
struct AdsCase {
  const char* mode;
  bool rewarded;
  const char* expectEvent;
  double expectAfter;  // seconds after the call, at least
};
}  // namespace

TEST(NativeBridge, DesktopAdsAnswerPerSettingInALaterFrame) {
  const AdsCase cases[] = {
      {"instant", true, AppEvent::NTF_WATCH_VIDEO_END, 0},
      {"instant", false, AppEvent::NTF_WATCH_INTERSTITLAL_VIDEO_END, 0},
      {"none", true, AppEvent::NTF_VIDEO_NOT_LOAD, 0},
      {"none", false, AppEvent::NTF_VIDEO_NOT_LOAD, 0},
      {"simulate", true, AppEvent::NTF_WATCH_VIDEO_END, 3.0},
  };
  for (const auto& c : cases) {
    gameSettings().ads = c.mode;
    GameHarness h(std::string("ads-") + c.mode);
    h.advance(0.2);
    h.trace.clear();
    if (c.rewarded)
      DUadSdk::doPlayDUadVideo();
    else
      DUadSdk::doPlayInterstitialAd();
    auto heard = [&] {
      // Gives the first matching event, or a null value when there is none yet, so the same check
      // serves before and after the wait.
      for (auto& e : h.traceOf("event"))
        if (e["name"] == c.expectEvent) return e;
      return nlohmann::json();
    };
    EXPECT_TRUE(heard().is_null()) << c.mode << ": never inside the call";
    if (c.expectAfter > 0) {
      // Brackets the delay: still silent at 2.9 s, answered by 3.1 s.
      h.advance(c.expectAfter - 0.1);
      EXPECT_TRUE(heard().is_null()) << c.mode;
    }
    h.advance(0.2);
    auto e = heard();
    ASSERT_FALSE(e.is_null()) << c.mode;
    // Wrapping one side in a string compares the text, not the pointers.
    if (std::string(c.expectEvent) == AppEvent::NTF_WATCH_VIDEO_END) {
      EXPECT_EQ(e["payload"]["Complete"], 1);
    }
  }
  // The settings are shared by the whole program, so the mode is put back for later tests.
  gameSettings().ads = "instant";
}

TEST(NativeBridge, PhoneCallsReachTheNativeSideAndAppleSkipsAds) {
  {
    GameHarness h("android", false);
    // The harness is built unstarted, so the platform is already set when start runs.
    engine::setTargetPlatform(engine::TargetPlatform::Android);
    h.start();
    DUadSdk::doPlayBannerId();
    platformFunction::enableDeviceVibrate(500);
    h.advance(0.5);
    std::vector<std::string> calls;
    for (auto& n : h.traceOf("native")) calls.push_back(n["call"]);
    EXPECT_EQ(calls, (std::vector<std::string>{"DUBanner.playBannerAd", "PlatformFunction.enableDeviceVibrate"}));
    EXPECT_EQ(h.traceOf("vibrate").at(0)["ms"], 500);
    EXPECT_TRUE(h.traceOf("event").size() <= 2) << "an android ad is answered by the shell, not by us";
  }
  {
    GameHarness h("iphone", false);
    engine::setTargetPlatform(engine::TargetPlatform::IPhone);
    h.start();
    DUadSdk::doPlayDUadVideo();
    platformFunction::enableDeviceVibrate(200);
    std::vector<std::string> calls;
    for (auto& n : h.traceOf("native")) calls.push_back(n["call"]);
    // The exact list shows that the ad request left no native call on this platform, while the
    // vibration went through.
    EXPECT_EQ(calls, (std::vector<std::string>{"ios.enableDeviceVibrate"}));
  }
}
