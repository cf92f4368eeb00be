#!/bin/sh
# Plays desktop/scripts/keyboard-journey.txt from a fresh launch against the game's own server
# and leaves the screenshots and the trace in OUT (default /tmp/updraft-keyboard-journey).
# Extra arguments go to the game (--language en).
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
game=${UPDRAFT_GAME:-$here/build/bin/updraft}
out=${1:-/tmp/updraft-keyboard-journey}
[ $# -gt 0 ] && shift
rm -rf "$out" && mkdir -p "$out/data"
cd "$out"
"$game" --headless --server embedded --data-dir "$out/data" --seconds 73 \
  --script "$here/desktop/scripts/keyboard-journey.txt" --trace "$out/trace.jsonl" "$@" > /dev/null
# The profile's close sent the face and the name typed: the server took them.
grep -q '"nickName":"Kite"' "$out/trace.jsonl" || { echo "the profile never sent the typed name"; exit 1; }
echo "screenshots and trace in $out"
