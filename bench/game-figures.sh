#!/usr/bin/env bash
# Runs the game's benchmarks of two builds side by side, each pinned to one core and repeated,
# with the machine's load before each run, for the figures in bench/README.md.
#   bench/game-figures.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR [REPEATS] [CORE] [FILTER]
# The launch benchmark needs a display: run the script under xvfb-run on a machine without one.
set -euo pipefail
before=$1 after=$2 repeats=${3:-3} core=${4:-12}
filter=${5:-'BM_RunTick|BM_RunCourseInFullSwing|BM_DrawRunFrame|BM_ThirtyRunsMemory|BM_LaunchToFirstFrame'}
for ((i = 1; i <= repeats; ++i)); do
  for build in "$before" "$after"; do
    echo "== $build (round $i) load:$(uptime | sed 's/.*load average//')"
    taskset -c "$core" "$build/bin/updraft_bench" --benchmark_filter="$filter" 2>/dev/null | grep '^BM_'
  done
done
