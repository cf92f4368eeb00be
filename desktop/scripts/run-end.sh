#!/bin/sh
# Plays two rivals' runs and then the run end of desktop/scripts/run-end.txt, all on one
# game server database, and leaves the screenshots in OUT (default /tmp/updraft-run-end).
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
game=${UPDRAFT_GAME:-$here/build/bin/updraft}
out=${1:-/tmp/updraft-run-end}
rm -rf "$out" && mkdir -p "$out/data"
# Each fresh store (its previous copy removed too) makes another device id, so another player on
# the same server; the epochs keep the runs apart.
for epoch in 1700003333 1700006666; do
  rm -f "$out/data/store.json" "$out/data/store.json.previous"
  "$game" --headless --start-scene kSceneGame --login --server embedded --ads none \
    --data-dir "$out/data" --epoch "$epoch" --seconds 40 > /dev/null
done
rm -f "$out/data/store.json" "$out/data/store.json.previous"
cd "$out"
"$game" --headless --start-scene kSceneGame --login --server embedded --data-dir "$out/data" \
  --seconds 104 --script "$here/desktop/scripts/run-end.txt" --trace "$out/trace.jsonl" > /dev/null
echo "screenshots and trace in $out"
