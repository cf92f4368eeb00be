#!/usr/bin/env bash
# Records the run logs that tests/e2e/ReplayTest and scripts/replay-builds.sh replay, one per
# script in tests/replay. Run it (and commit the logs, saying why) whenever a change to the run
# changes how recorded runs fly.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bin=${1:-build/bin}
for script in tests/replay/*.txt; do
  name=$(basename "$script" .txt)
  platform=desktop
  [[ $name == iphone-* ]] && platform=iphone
  data=$(mktemp -d)
  "$bin/updraft" --headless --seconds 90 --server none --ads instant --platform "$platform" \
    --start-scene kSceneGame --data-dir "$data" --script "$script" >/dev/null
  cp "$data/last-run.udrl" "tests/replay/$name.udrl"
  rm -rf "$data"
  echo "tests/replay/$name.udrl: $("$bin/updraft" --headless --replay "tests/replay/$name.udrl" 2>/dev/null)"
done
