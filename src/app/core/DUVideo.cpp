/*
 * Receives the native side's calls about video ads and the noise level, and writes each to the
 * trace. The video calls then go on as custom events, which is how the run learns whether an ad
 * was watched; the noise level ends at the trace. Tracing comes first, so a call is recorded even
 * when there is no dispatcher.
 */
#include "app/core/DUVideo.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Trace.h"

namespace {
void delivered(const char* name, const std::vector<double>& args) {
  engine::Trace::emit("native", {{"call", name}, {"args", args}});
}
void dispatch(const char* event, const nlohmann::json& payload = nullptr) {
  // Without a dispatcher the event is dropped, not queued for later.
  if (eventDispatcher) eventDispatcher->dispatchCustomEvent(event, payload);
}
}  // namespace

void onVideoPlayComplete(int complete) {
  delivered("onVideoPlayComplete", {static_cast<double>(complete)});
  dispatch(AppEvent::NTF_WATCH_VIDEO_END, {{"Complete", complete}});
}

void onVideoNotLoadCallback() {
  delivered("onVideoNotLoadCallback", {});
  dispatch(AppEvent::NTF_VIDEO_NOT_LOAD);
}

void onInterstitialVideoPlayComplete() {
  delivered("onInterstitialVideoPlayComplete", {});
  dispatch(AppEvent::NTF_WATCH_INTERSTITLAL_VIDEO_END);
}

// Raises the same event as onVideoNotLoadCallback(), so listeners cannot tell which kind of video
// failed.
void onInterstitialVideoNotLoadCallback() {
  delivered("onInterstitialVideoNotLoadCallback", {});
  dispatch(AppEvent::NTF_VIDEO_NOT_LOAD);
}

void listenerNoiseLevel(double level) { delivered("listenerNoiseLevel", {level}); }
