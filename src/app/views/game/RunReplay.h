#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runlog/RunLog.h"

namespace engine {
class Director;
}
class GameLayer;

// Flies a recorded run again inside a booted game: the log's plane, platform, frame and seed,
// each tick's readings handed to the run as it flew them and each event told after the tick it
// was told in. Nothing else may steer the run meanwhile, and the native side never answers (the
// log says what it answered).
class RunReplay {
 public:
  struct Outcome {
    runlog::RunLog replayed;
    bool matches = false;
    // The first recorded tick whose state differs (a checkpoint's, or the last tick's).
    std::optional<std::uint32_t> firstDifferentTick;
    std::string summary;  // one line for a person
  };

  explicit RunReplay(runlog::RunLog log) : log_(std::move(log)) {}

  // Sets the booted game up to fly the log's run when the run scene comes next, and asks for
  // it unless the game is already on its way there (it was started in it). An error when this
  // build cannot fly the log (its tables give the plane other figures).
  std::optional<std::string> begin(engine::Director& stage, bool requestRunScene = true);
  // Around each frame of the director.
  void beforeFrame();
  void afterFrame();
  bool finished() const { return started_ && tick() >= log_.ticks; }
  std::uint32_t tick() const;
  Outcome outcome();

  // Boots nothing: flies the whole log in the running headless game, as fast as it goes.
  static Outcome fly(engine::Director& stage, const runlog::RunLog& log, std::string* error);

 private:
  std::shared_ptr<GameLayer> layer() const;
  void tell(const runlog::Event& event);

  runlog::RunLog log_;
  bool started_ = false;
  std::size_t nextReading_ = 0;
  std::size_t nextEvent_ = 0;
};
