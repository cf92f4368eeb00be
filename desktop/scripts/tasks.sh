#!/bin/sh
# A new player whose stored totals reach three achievements enters the menu: three star commits,
# three reward dialogs, the task list (desktop/scripts/tasks.txt), and the plane of sign-in
# day 2. A second launch pays nothing again. Screenshots and traces land in OUT (default
# /tmp/updraft-tasks).
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
game=${UPDRAFT_GAME:-$here/build/bin/updraft}
out=${1:-/tmp/updraft-tasks}
rm -rf "$out" && mkdir -p "$out/data"
"$game" --headless --server embedded --data-dir "$out/data" --seconds 3 > /dev/null
store="$out/data/store.json"
jq '. + {"game_bestscore": {"t": "int", "v": 200}, "game_totaldeath": {"t": "int", "v": 5},
         "game_bestspeedup": {"t": "int", "v": 60}}' "$store" > "$store.new"
mv "$store.new" "$store"
sqlite3 "$out/data/server.db" "UPDATE account SET sign_days = 1, last_sign_day = NULL"
cd "$out"
"$game" --headless --server embedded --data-dir "$out/data" --seconds 12 \
  --script "$here/desktop/scripts/tasks.txt" --trace "$out/trace.jsonl" > /dev/null
"$game" --headless --server embedded --data-dir "$out/data" --seconds 4 --trace "$out/again.jsonl" > /dev/null
echo "star commits: $(grep -c '"route":"/kwo/game_over"' "$out/trace.jsonl"), on the second launch:" \
  "$(grep -c '"route":"/kwo/game_over"' "$out/again.jsonl" || true)"
echo "screenshots and traces in $out"
