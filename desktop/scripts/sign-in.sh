#!/bin/sh
# Plays desktop/scripts/sign-in.txt on a fresh game folder and leaves the screenshots in
# OUT (default /tmp/updraft-sign-in).
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-/tmp/updraft-sign-in}
rm -rf "$out" && mkdir -p "$out/data"
cd "$out"
"${UPDRAFT_GAME:-$here/build/bin/updraft}" --headless --server embedded --data-dir "$out/data" --seconds 11 \
  --script "$here/desktop/scripts/sign-in.txt" --trace "$out/trace.jsonl" > /dev/null
echo "screenshots and trace in $out"
