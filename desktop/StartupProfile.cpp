/*
 * Prints launch phases against one starting time, and prints nothing until enabled.
 */
#include "StartupProfile.h"

#include <chrono>
#include <cstdio>

namespace {
const auto kLoaded = std::chrono::steady_clock::now();
}

void StartupProfile::mark(const std::string& phase) const {
  if (!on_) return;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLoaded).count();
  std::fprintf(stderr, "startup: %-18s %8.1f ms\n", phase.c_str(), ms);
}

void StartupProfile::frameDone() {
  if (!on_) return;
  if (!firstFrameSeen_) {
    firstFrameSeen_ = true;
    mark("first frame");
  }
  // Cleared once printed, so later frames stay quiet; a scene set up before the first frame gets
  // both lines.
  if (!pendingScene_.empty()) {
    mark(pendingScene_ + " drawn");
    pendingScene_.clear();
  }
}
