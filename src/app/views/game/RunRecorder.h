#pragma once
#include <cstdint>
#include <string>

#include "runlog/RunLog.h"

class GameLayer;

// Writes down everything that steers the live run, as the run takes it in: the seed, the plane,
// each tick's tilt readings and every event told to the run, and at the end its result and a
// digest of its final state. One per run layer; the live one is reachable for the parts of the
// game that tell the run something from outside it (pause, the run controller).
class RunRecorder {
 public:
  // `runId` is the server's ticket for this run, empty for a run without one.
  RunRecorder(GameLayer& layer, std::uint64_t seed, std::string runId);
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // The recorder of the run being flown (not yet finished), or null.
  static RunRecorder* live();

  // After the layer has read the plane's figures.
  void notePlane();
  void reading(double tilt);
  void event(runlog::EventKind kind, std::int64_t value = 0);
  // Once per world step: the state's checkpoint every kCheckpointTicks ticks.
  void step();
  // The log with the run's result and final digest; the run is no longer the live one.
  runlog::RunLog finish();

  const std::string& runId() const { return runId_; }
  // The digest of the layer's state as it is now.
  static std::uint64_t digestOf(const GameLayer& layer);

 private:
  GameLayer& layer_;
  runlog::RunLog log_;
  std::string runId_;
};
