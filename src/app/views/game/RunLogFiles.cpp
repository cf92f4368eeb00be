/*
 * Stores a run's log under fixed names; a failed write is only logged.
 */
#include "app/views/game/RunLogFiles.h"

#include "engine/log/Log.h"
#include "engine/platform/FileUtils.h"
#include "runlog/RunLog.h"

std::string RunLogFiles::pathOf(const char* name) { return engine::FileUtils::dataDir() + "/" + name; }

void RunLogFiles::keep(const std::string& logBytes, double score) {
  const auto write = [&](const char* name) {
    if (!engine::FileUtils::writeFileAtomically(pathOf(name), logBytes))
      engine::log::error("run log: could not write %s", pathOf(name).c_str());
  };
  write(kLastRun);
  const auto best = engine::FileUtils::readFile(pathOf(kBestRun));
  const auto bestLog = best ? runlog::decode(*best) : std::nullopt;
  // A missing or undecodable best log gives way to any run, and an equal score replaces it too.
  if (!bestLog || score >= bestLog->result.score) write(kBestRun);
}
