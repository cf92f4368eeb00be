#pragma once

namespace engine {

// The world's fixed 1/60 s steps, paced by the wall clock whatever the display's rate: a shell
// runs as many steps as the time gone by owes, never a step of another length, so a run flies
// the same in a window or a browser as when it is replayed. A long stall (a tab in the
// background, a debugger) costs one step, not a burst of them.
class FixedSteps {
 public:
  static constexpr float kStep = 1.0f / 60;
  static constexpr int kMostPerFrame = 4;

  // Takes in the wall seconds gone by since the last call; gives the steps due now.
  int due(double elapsed);
  // Wall seconds until the next step falls due.
  double untilNext() const { return kStep - owed_; }

 private:
  double owed_ = 0;
};

}  // namespace engine
