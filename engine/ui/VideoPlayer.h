#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Node.h"

namespace engine {

// A clip player node. Phones hand the clip to their own player; this build does not decode
// video, so play() runs the clip's clock for its real length (read from the file) and reports
// completion at its end. Drawing is left to what the screen puts around it.
class VideoPlayer : public Node {
 public:
  enum class Event { Playing, Paused, Stopped, Completed };
  using Listener = std::function<void(VideoPlayer&, Event)>;

  static std::shared_ptr<VideoPlayer> create();
  const char* className() const override { return "VideoPlayer"; }
  // A resource path such as "Hall/logo.mp4".
  void setFileName(const std::string& path);
  const std::string& getFileName() const { return path_; }
  void addEventListener(Listener l) { listener_ = std::move(l); }
  void play();
  void pause();
  void resume();
  void stop();
  bool isPlaying() const { return playing_; }
  // Seconds; 0 when the clip cannot be read.
  double getDuration() const { return duration_; }
  double getCurrentTime() const { return position_; }
  std::string dumpPicture() const override { return path_; }

 private:
  void tick(float dt);
  void notify(Event e);
  std::string path_;
  Listener listener_;
  double duration_ = 0;
  double position_ = 0;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace engine
