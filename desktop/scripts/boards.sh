#!/bin/sh
# Two rivals fly a run each, then the player flies one and opens both leaderboards from the menu
# (desktop/scripts/boards.txt), all on one game server database; the screenshots are left
# in OUT (default /tmp/updraft-boards).
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
game=${UPDRAFT_GAME:-$here/build/bin/updraft}
out=${1:-/tmp/updraft-boards}
rm -rf "$out" && mkdir -p "$out/data"
# Each fresh store (its previous copy removed too) makes another device id, so another player on
# the same server; each epoch flies its own course: the rivals crash within 40 s, the player at
# about 88 s. The player's identity stays in the store for the launch that opens the boards.
fly() {
  rm -f "$out/data/store.json" "$out/data/store.json.previous"
  "$game" --headless --start-scene kSceneGame --login --server embedded --ads none \
    --data-dir "$out/data" --epoch "$1" --seconds "$2" > /dev/null
}
fly 1700003333 40
fly 1700006666 40
fly 1700009999 90
# The player's run reaches achievements, whose reward dialogs would stand over the trophy on
# the way to the boards: they count as paid on an earlier visit to the menu.
store="$out/data/store.json"
jq '. + ([range(1; 19)] | map({key: "dsadworinimatestrewardtask\(.)", value: {"t": "int", "v": 1}})
        | from_entries)' "$store" > "$store.new"
mv "$store.new" "$store"
cd "$out"
"$game" --headless --server embedded --data-dir "$out/data" --epoch 1700009999 --seconds 11 \
  --script "$here/desktop/scripts/boards.txt" --trace "$out/trace.jsonl" > /dev/null
echo "screenshots and trace in $out"
