/*
 * Plays a clip as a clock only: the length is read when the file name is set, and a scheduled tick
 * adds frame time until that length is reached. Play and resume schedule the tick under one shared
 * key, which pause, stop and completion use to remove it.
 */
#include "engine/ui/VideoPlayer.h"

#include "engine/log/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ClipFile.h"

namespace engine {
namespace {
const char* const kClockKey = "videoClock";
}  // namespace

std::shared_ptr<VideoPlayer> VideoPlayer::create() {
  auto v = std::make_shared<VideoPlayer>();
  v->setAnchorPoint({0.5f, 0.5f});
  return v;
}

void VideoPlayer::setFileName(const std::string& path) {
  // Stopped before the path changes, so a listener told of it still reads the old file name.
  stop();
  path_ = path;
  position_ = 0;
  duration_ = clipDuration(FileUtils::fullPathFor(path));
  if (duration_ <= 0) engine::log::warn("video: cannot read clip %s", path.c_str());
}

void VideoPlayer::play() {
  if (duration_ <= 0) {
    // Nothing to play: say it stopped rather than pretend it finished.
    notify(Event::Stopped);
    return;
  }
  position_ = 0;
  playing_ = true;
  paused_ = false;
  schedule([this](float dt) { tick(dt); }, kClockKey);
  notify(Event::Playing);
}

void VideoPlayer::pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
  unschedule(kClockKey);
  notify(Event::Paused);
}

void VideoPlayer::resume() {
  // A pause in the very frame the clip started leaves the clock at 0 and must still resume.
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
  schedule([this](float dt) { tick(dt); }, kClockKey);
  notify(Event::Playing);
}

void VideoPlayer::stop() {
  // A completed clip keeps its position at the end, so stopping it still rewinds and reports
  // Stopped; an untouched one stays silent.
  if (!playing_ && !paused_ && position_ <= 0) return;
  playing_ = false;
  paused_ = false;
  position_ = 0;
  unschedule(kClockKey);
  notify(Event::Stopped);
}

void VideoPlayer::tick(float dt) {
  position_ += dt;
  if (position_ < duration_) return;
  // Frame steps overshoot: with a length of 2.0, 1.99 + 0.02 is held at 2.0.
  position_ = duration_;
  playing_ = false;
  unschedule(kClockKey);
  // Told last, so a listener that calls play() here restarts the clip without the lines above
  // undoing it.
  notify(Event::Completed);
}

void VideoPlayer::notify(Event e) {
  if (listener_) listener_(*this, e);
}

}  // namespace engine
