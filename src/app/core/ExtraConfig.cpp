/*
 * Builds the checked table catalogue and maps endless course segments onto Trajectory rows.
 */
#include "app/core/ExtraConfig.h"

#include <string>
#include <utility>

std::shared_ptr<ExtraConfig> ExtraConfig::create() { return std::make_shared<ExtraConfig>(ConfigTables::shipped()); }

ExtraConfig::ExtraConfig(ConfigTables tables) : tables_(std::move(tables)) { validateConfigTables(tables_); }

int ExtraConfig::trajectoryRowOfSegment(long long segment) const {
  const long long rows = static_cast<long long>(tables_.trajectory.size());
  if (segment < 1) throw ConfigIdMissing(tables_.trajectory.name(), std::to_string(segment));
  if (segment <= rows) return static_cast<int>(segment);
  const long long loopLength = rows - tables_.trajectoryLoopStart + 1;
  // With 10 rows and a loop start of 4 the loop has 7 rows: segment 11 gives row 4, 17 gives 10
  // and 18 gives 4 again.
  return static_cast<int>(tables_.trajectoryLoopStart + (segment - rows - 1) % loopLength);
}
