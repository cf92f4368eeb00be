#!/bin/sh
# A player with 123456789 stars, a best score of 98765 m and a six-character name with emoji,
# behind 12345 others on both boards, opens every screen that draws such values
# (desktop/scripts/big-values.txt) and renames themself with emoji; the screenshots and the
# trace land in OUT (default /tmp/updraft-big-values).
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
game=${UPDRAFT_GAME:-$here/build/bin/updraft}
out=${1:-/tmp/updraft-big-values}
rm -rf "$out" && mkdir -p "$out/data"
"$game" --headless --server embedded --data-dir "$out/data" --seconds 3 > /dev/null
sqlite3 "$out/data/server.db" <<'SQL'
UPDATE account SET gold = 123456789, best_score = 98765, score_order = 0,
  nickname = '飞👨‍👩‍👧😀行员';
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12345)
INSERT INTO account (device, nickname, face, gold, gold_order, current_plane, best_score, score_order)
  SELECT 900000000 + i, '对手' || i, 1 + i % 4, 200000000 + i, i, 1, 100000 + i, i FROM n;
SQL
cd "$out"
"$game" --headless --server embedded --data-dir "$out/data" --seconds 14 \
  --script "$here/desktop/scripts/big-values.txt" --trace "$out/trace.jsonl" > /dev/null
echo "screenshots and trace in $out"
