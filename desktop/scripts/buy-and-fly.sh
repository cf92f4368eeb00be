#!/bin/sh
# A new player logs in, is given 2500 stars in the game server's database (the price of plane 3
# is 2000), then desktop/scripts/buy-and-fly.txt buys plane 3 in the shop, chooses it and
# flies it. Screenshots and the trace land in OUT (default /tmp/updraft-buy-and-fly).
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
game=${UPDRAFT_GAME:-$here/build/bin/updraft}
out=${1:-/tmp/updraft-buy-and-fly}
rm -rf "$out" && mkdir -p "$out/data"
"$game" --headless --server embedded --data-dir "$out/data" --seconds 3 > /dev/null
sqlite3 "$out/data/server.db" "UPDATE account SET gold = gold + 2500"
cd "$out"
"$game" --headless --server embedded --data-dir "$out/data" --seconds 10.5 \
  --script "$here/desktop/scripts/buy-and-fly.txt" --trace "$out/trace.jsonl" > /dev/null
echo "screenshots and trace in $out"
