/*
 * Adds a fixed offset to the game's clock so that time starts no earlier than the reach stored in
 * a file, and writes the time reached back to that file. The offset is worked out once, in the
 * constructor; without a readable file it stays 0.
 */
#include "app/Network/EmbeddedServerClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/log/Log.h"
#include "engine/platform/FileUtils.h"

EmbeddedServerClock::EmbeddedServerClock(std::string reachFile) : reachFile_(std::move(reachFile)) {
  const auto text = engine::FileUtils::readFile(reachFile_);
  if (!text) return;
  char* end = nullptr;
  const double reach = std::strtod(text->c_str(), &end);
  // strtod leaves end at the start when it finds no number, but it does accept "inf" and "nan",
  // hence the second test.
  if (end == text->c_str() || !std::isfinite(reach)) {
    engine::log::warn("game server: clock reach %s unreadable, ignored", reachFile_.c_str());
    return;
  }
  // A reach of 1000 with the game's clock at 400 gives 600; with the clock at 1500 it gives 0,
  // never a step back.
  offset_ = std::max(0.0, reach - engine::Clock::now());
}

double EmbeddedServerClock::seconds() const { return engine::Clock::now() + offset_; }

std::int64_t EmbeddedServerClock::now() const { return static_cast<std::int64_t>(std::floor(seconds())); }

void EmbeddedServerClock::keepReach() const {
  // Renamed into place: a kill in the middle leaves the last reach whole. No disk sync: it only
  // has to outlive the process, and it is written every second.
  const std::string partial = reachFile_ + ".partial";
  {
    std::ofstream out(partial, std::ios::trunc);
    char text[32];
    std::snprintf(text, sizeof text, "%.3f\n", seconds());
    out << text;
    out.flush();
  }
  std::error_code ec;
  if (std::filesystem::exists(partial, ec)) std::filesystem::rename(partial, reachFile_, ec);
  if (ec && !warned_) {
    warned_ = true;
    engine::log::warn("game server: clock reach %s not written (%s)", reachFile_.c_str(), ec.message().c_str());
  }
}
