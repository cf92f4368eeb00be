#!/usr/bin/env bash
# Measures two server programs side by side with updraft-load and prints bench/README.md's table.
#   bench/load-figures.sh BEFORE_SERVER AFTER_SERVER [SECONDS]
# Servers run on cores 0-3, the load tool on cores 4-11 (it decodes and checks every answer, and
# on four cores ran short before the server did); every run uses loopback only. Each cell starts
# with the machine's load average (1 minute) when it began. UPDRAFT_SEEDED_MILLION names a file
# seeded before (updraft-load --seed-players 1000000) to use instead of seeding one.
set -euo pipefail
before=$1 after=$2 seconds=${3:-5}
load="$(dirname "$0")/../build/bin/updraft-load"
work=$(mktemp -d /tmp/updraft-figures-XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

# Starts a server on a copy of database $2 (empty when absent); sets pid, port, startup_ms, rss_mb.
start() {
  local program=$1 seed=${2:-}
  rm -f "$work"/run.db* "$work/out"
  [[ -n $seed ]] && cp "$seed" "$work/run.db"
  local t0; t0=$(date +%s%N)
  # One client address sends everything here, as fast as it can: a server with login and commit
  # paces gets them opened up.
  local open=()
  "$program" --help | grep -q -- --commit-burst &&
    open=(--commit-burst 1e12 --login-burst 1e12 --accounts-per-hour 1e12)
  "$program" --help | grep -q -- --connections-per-address && open+=(--connections-per-address 100000)
  taskset -c 0-3 "$program" --listen 127.0.0.1:0 --db "$work/run.db" --quiet "${open[@]}" > "$work/out" 2>&1 &
  pid=$!
  until grep -qs listening "$work/out"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      # An older server refuses the seeded file's newer schema; the later migrations only add
      # columns and tables it never reads, so a copy labelled with its version serves it.
      local version; version=$(sed -n 's/.*newer than this server (\([0-9]*\)).*/\1/p' "$work/out")
      [[ -n $version && -n $seed ]] || { cat "$work/out" >&2; exit 1; }
      cp "$seed" "$work/seed-v$version.db"
      python3 -c "import sqlite3, sys; sqlite3.connect(sys.argv[1]).execute('PRAGMA user_version = $version')" "$work/seed-v$version.db"
      start "$program" "$work/seed-v$version.db"
      return
    fi
    sleep 0.005
  done
  startup_ms=$(( ($(date +%s%N) - t0) / 1000000 ))
  port=$(sed -n 's/.*:\([0-9]*\)$/\1/p' "$work/out")
  rss_mb=$(( $(awk '/VmRSS/ {print $2}' /proc/$pid/status) / 1024 ))
}
stop() { kill "$pid"; wait "$pid" || true; }
measure() {  # connections mix idle players: one cell of the table
  local returning=()
  (($4 > 0)) && returning=(--returning "$4")
  printf 'load %s: ' "$(cut -d' ' -f1 /proc/loadavg)"
  taskset -c 4-11 "$load" --threads 8 --port "$port" --server-pid "$pid" --connections "$1" --mix "$2" \
    --idle "$3" --seconds "$seconds" "${returning[@]}" 2>/dev/null |
    awk '{ printf "%s/s, p50 %s, p99 %s, p99.9 %s ms, %s unanswered, %s connections never answered, %s cores, %s µs CPU per request",
           $2, $4, $7, $10, $17, $19, $21, $23
           if ($25 != "") printf ", %s idle connections held, %s of them closed by the server", $25, $27 }'
}
# label connections mix [seed [players]] [idle]: the seeded players log in as returning ones
# (relogin, and every connection that needs a token)
row() {
  local label=$1 connections=$2 mix=$3 seed=${4:-} players=${5:-0} idle=${6:-0} cells=()
  for program in "$before" "$after"; do
    start "$program" "$seed"
    cells+=("$(measure "$connections" "$mix" "$idle" "$players")")
    stop
  done
  printf '| %s | %s | %s |\n' "$label" "${cells[0]}" "${cells[1]}"
}

million=${UPDRAFT_SEEDED_MILLION:-$work/million.db}
if [[ ! -f $million ]]; then
  echo "Seeding 1,000,000 players..." >&2
  "$load" --seed-players 1000000 --db "$million"
fi
"$load" --seed-players 1000 --db "$work/thousand.db"

echo "| what | before | after |"
echo "|---|---|---|"
row "64 connections, /login, new players" 64 login:1
row "64 connections, /login, returning players (1 M)" 64 relogin:1 "$million" 1000000
for c in 8 256; do row "$c connections, /login, new players" "$c" login:1; done
row "64 connections, /kwo/game_over (1,000 players)" 64 game_over:1 "$work/thousand.db" 1000
row "64 connections, /kwo/game_over (1 M players)" 64 game_over:1 "$million" 1000000
row "64 connections, /kwo/shop_buy (plane 1 put back in use)" 64 shop_buy:1
row "8 connections, /kwo/ranking, 1 M players" 8 ranking:1 "$million" 1000000
row "64 connections, /kwo/ranking, 1 M players" 64 ranking:1 "$million" 1000000
row "64 connections, /kwo/ranking, 1 M players, beside 10,000 idle ones" 64 ranking:1 "$million" 1000000 10000
row "2,000 connections, /login, new players" 2000 login:1
row "2,000 connections, /login, returning players (1 M)" 2000 relogin:1 "$million" 1000000
row "2,000 connections, /kwo/game_over (1 M players)" 2000 game_over:1 "$million" 1000000
row "2,000 connections, /kwo/ranking, 1 M players" 2000 ranking:1 "$million" 1000000
for program in "$before" "$after"; do
  start "$program" "$million"
  startups+=("start-up ${startup_ms} ms, ${rss_mb} MB")
  stop
done
printf '| start-up with 1 M players | %s | %s |\n' "${startups[0]}" "${startups[1]}"
