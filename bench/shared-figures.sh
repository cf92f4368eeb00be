#!/usr/bin/env bash
# Measures updraft-server on the shared backends with updraft-load: one and two instances on one
# PostgreSQL and one Redis, then /kwo/ranking with 1,000,000 players on the Redis boards.
#   scripts/services.sh bench/shared-figures.sh [SECONDS]
# Servers run on cores 0-3, the load tool on cores 4-7; every run uses loopback only.
set -euo pipefail
seconds=${1:-5}
: "${UPDRAFT_TEST_POSTGRES:?run through scripts/services.sh}" "${UPDRAFT_TEST_REDIS:?run through scripts/services.sh}"
bin="$(cd "$(dirname "$0")/.." && pwd)/build/bin"
work=$(mktemp -d /tmp/updraft-shared-figures-XXXXXX)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
admin=$UPDRAFT_TEST_POSTGRES
base=${admin%/*}

fresh_database() {  # name: an empty database, and its boards gone from Redis
  psql -q "$admin" -c "DROP DATABASE IF EXISTS $1 WITH (FORCE)" -c "CREATE DATABASE $1"
  redis-cli -u "$UPDRAFT_TEST_REDIS" --scan --pattern "updraft:$1:*" | xargs -r redis-cli -u "$UPDRAFT_TEST_REDIS" del >/dev/null
}

start() {  # database instances: sets ports and pids; prints nothing
  ports=() pids=()
  for i in $(seq "$2"); do
    local out="$work/out$i"
    taskset -c 0-3 "$bin/updraft-server" --listen 127.0.0.1:0 --db "$base/$1" --boards "$UPDRAFT_TEST_REDIS" \
      --quiet --commit-burst 1e12 --login-burst 1e12 --accounts-per-hour 1e12 --connections-per-address 100000 >"$out" 2>&1 &
    pids+=($!)
    until grep -qs listening "$out"; do
      kill -0 "${pids[-1]}" 2>/dev/null || { cat "$out" >&2; exit 1; }
      sleep 0.01
    done
    ports+=("$(sed -n 's/.*:\([0-9]*\)$/\1/p' "$out")")
  done
}
stop() { kill "${pids[@]}"; wait "${pids[@]}" 2>/dev/null || true; pids=(); }

measure() {  # connections mix
  local args=()
  for port in "${ports[@]}"; do args+=(--port "$port"); done
  taskset -c 4-7 "$bin/updraft-load" "${args[@]}" --connections "$1" --mix "$2" --seconds "$seconds" 2>/dev/null |
    awk '{ printf "%s/s, p50 %s, p99 %s ms, %s unanswered", $2, $4, $7, $17 }'
}

echo "| 64 connections | one instance | two instances |"
echo "|---|---|---|"
for mix in login game_over ranking; do
  cells=()
  for instances in 1 2; do
    fresh_database updraft_figures
    start updraft_figures "$instances"
    cells+=("$(measure 64 "$mix:1")")
    stop
  done
  printf '| /%s | %s | %s |\n' "$mix" "${cells[0]}" "${cells[1]}"
done

echo "Seeding 1,000,000 players..." >&2
fresh_database updraft_million
start updraft_million 1 && stop  # creates the schema
psql -q "$base/updraft_million" <<'SQL'
INSERT INTO account (device, nickname, face, gold, gold_order, current_plane, best_score, score_order)
  SELECT n, 'pilot' || n, 1 + n % 4, (n * 7919) % 100000, nextval('board_order'), 1,
         (n * 104729) % 1000000 / 10.0, nextval('board_order')
  FROM generate_series(1::bigint, 1000000) AS n;
INSERT INTO owned_plane (account_id, plane) SELECT id, 1 FROM account;
SQL
redis-cli -u "$UPDRAFT_TEST_REDIS" --scan --pattern "updraft:updraft_million:*" | xargs -r redis-cli -u "$UPDRAFT_TEST_REDIS" del >/dev/null
t0=$(date +%s%N)
start updraft_million 1
echo "| Redis boards filled from PostgreSQL at start, 1 M players | $(( ($(date +%s%N) - t0) / 1000000 )) ms |"
for connections in 1 64; do
  echo "| /kwo/ranking, 1 M players, $connections connections, one instance | $(measure "$connections" ranking:1) |"
done
stop
start updraft_million 2
echo "| /kwo/ranking, 1 M players, 64 connections, two instances | $(measure 64 ranking:1) |"
stop
