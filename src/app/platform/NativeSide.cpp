#include "app/platform/NativeSide.h"

#include <nlohmann/json.hpp>

#include "GameSettings.h"
#include "app/Globals.h"
#include "app/core/DUVideo.h"
#include "app/core/GameConfig.h"
#include "app/views/AppView.h"
#include "app/views/common/SimulatedAd.h"
#include "engine/app/Director.h"
#include "engine/app/Scene.h"
#include "engine/core/Trace.h"
#include "engine/platform/TargetPlatform.h"
#include "engine/platform/Vibrator.h"

namespace {

void traceCall(const std::string& call, const std::vector<int>& args) {
  engine::Trace::emit("native", {{"call", call}, {"args", args}});
}

// Records every call; answers come from outside.
class RecordingNativeSide : public NativeSide {
 public:
  void callStaticMethod(const std::string& cls, const std::string& method, const std::string&,
                        const std::vector<int>& args) override {
    traceCall(cls + "." + method, args);
    if (cls == "PlatformFunction" && method == "enableDeviceVibrate" && !args.empty())
      engine::Trace::emit("vibrate", {{"ms", args[0]}});
  }
  void callObjectMethod(const std::string& object, const std::string& method) override {
    traceCall(object + "." + method, {});
    if (method == "enableDeviceVibrate") engine::Trace::emit("vibrate", {{"ms", nullptr}});
  }
  void addProgressionEvent(const std::string& status, const std::string& name, std::optional<int> score) override {
    nlohmann::json line = {{"call", "analytics.addProgressionEvent"}, {"status", status}, {"name", name}};
    if (score) line["score"] = *score;
    engine::Trace::emit("native", line);
  }
  // Of the phones, only Android's shell has an ad network (iPhone and iPad skip the ad calls).
  bool showsAds() const override { return engine::getTargetPlatform() == engine::TargetPlatform::Android; }
};

// The desktop and the browser have no ad network: ads answer as the `ads` setting says, always
// in a later frame ("none" shows none at all). Vibration goes to the device's motor where it has
// one (a phone's browser).
class DesktopNativeSide : public RecordingNativeSide {
 public:
  bool showsAds() const override { return gameSettings().ads != "none"; }
  void callStaticMethod(const std::string& cls, const std::string& method, const std::string& sig,
                        const std::vector<int>& args) override {
    RecordingNativeSide::callStaticMethod(cls, method, sig, args);
    if (cls == "PlatformFunction" && method == "enableDeviceVibrate" && !args.empty()) engine::vibrate(args[0]);
    if (cls == "DUVideo" && method == "playVideoAd")
      answer(true);
    else if (cls == "InterstitialVideo" && method == "playInterstitialVideo")
      answer(false);
  }

 private:
  void answer(bool rewarded) {
    const std::string mode = gameSettings().ads;
    auto deliver = [rewarded] {
      if (rewarded) {
        onVideoPlayComplete(1);
      } else {
        onInterstitialVideoPlayComplete();
      }
    };
    auto* d = engine::Director::get();
    if (mode == "simulate" && d && d->getRunningScene() && appView) {
      showPanel(deliver);
    } else if (d) {
      d->performInMainThread(deliver);
    }
  }

  // The stand-in advertisement on the lock band, below the pause overlay should a pause come.
  void showPanel(std::function<void()> deliver) {
    appView->addTo(GameConfig::appViewItemProperty::kLockGround, SimulatedAd::create(std::move(deliver)));
  }
};

// Holds the one instance, empty until first use. As a function-local static it is built on the
// first call, so it does not depend on the order in which globals are initialised.
std::unique_ptr<NativeSide>& current() {
  static std::unique_ptr<NativeSide> side;
  return side;
}

}  // namespace

std::unique_ptr<NativeSide> createNativeSide() {
  const auto platform = engine::getTargetPlatform();
  if (platform == engine::TargetPlatform::Desktop || platform == engine::TargetPlatform::Web)
    return std::make_unique<DesktopNativeSide>();
  return std::make_unique<RecordingNativeSide>();
}

// The reference is good only until setNativeSide() replaces the object, which destroys the old
// one. After setNativeSide(nullptr) the next call here builds the platform's default again.
NativeSide& nativeSide() {
  if (!current()) current() = createNativeSide();
  return *current();
}

void setNativeSide(std::unique_ptr<NativeSide> side) { current() = std::move(side); }
