#!/usr/bin/env bash
# Measures updraft-server instances on one PostgreSQL and one Redis: /login (new players),
# /kwo/game_over and /kwo/ranking with 1, 2 and 4 instances, each instance on cores of its own.
#   scripts/services.sh bench/instances-figures.sh [SECONDS] [[LABEL=]SERVER...]
# With several server programs (a before and an after), each cell is measured with each of them
# back to back. PostgreSQL (every backend) runs on PG_CORES, Redis on REDIS_CORES, instance i on
# the two cores from INSTANCE_FIRST_CORE + 2i, updraft-load on LOAD_CORES; the machine's load
# average is printed beside each cell. Loopback only.
set -euo pipefail
seconds=${1:-5}
shift || true
root="$(cd "$(dirname "$0")/.." && pwd)"
servers=("$@")
((${#servers[@]})) || servers=("this=$root/build/bin/updraft-server")
: "${UPDRAFT_TEST_POSTGRES:?run through scripts/services.sh}" "${UPDRAFT_TEST_REDIS:?run through scripts/services.sh}"
PG_CORES=${PG_CORES:-0-3}
REDIS_CORES=${REDIS_CORES:-4}
INSTANCE_FIRST_CORE=${INSTANCE_FIRST_CORE:-5}
LOAD_CORES=${LOAD_CORES:-13-14}
COUNTS=${COUNTS:-1 2 4}
MIXES=${MIXES:-login game_over ranking}
CONNECTIONS=${CONNECTIONS:-64}
load="$root/build/bin/updraft-load"
work=$(mktemp -d /tmp/updraft-instances-XXXXXX)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
admin=$UPDRAFT_TEST_POSTGRES
base=${admin%/*}
boards=$UPDRAFT_TEST_REDIS
# SOCKETS=1: PostgreSQL and Redis by their socket files, as instances on the database's machine
# would reach them.
if [[ -n ${SOCKETS:-} ]]; then
  socket_dir=$(psql -Atq "$admin" -c "SHOW unix_socket_directories")
  pg_port=$(psql -Atq "$admin" -c "SHOW port")
  boards=${UPDRAFT_TEST_REDIS_SOCKET:?}
fi
database_url() {  # name
  if [[ -n ${SOCKETS:-} ]]; then echo "postgresql:///$1?host=$socket_dir&port=$pg_port&user=updraft"; else echo "$base/$1"; fi
}

# Every PostgreSQL process, and those it starts later (they inherit the postmaster's cores).
postmaster=$(psql -Atq "$admin" -c "SELECT pid FROM pg_stat_activity WHERE backend_type = 'checkpointer'")
postmaster=$(awk '{print $4}' "/proc/$postmaster/stat")
for pid in $postmaster $(pgrep -P "$postmaster"); do taskset -cp "$PG_CORES" "$pid" >/dev/null; done
redis_pid=$(redis-cli -u "$UPDRAFT_TEST_REDIS" info server | sed -n 's/^process_id:\([0-9]*\).*/\1/p')
taskset -acp "$REDIS_CORES" "$redis_pid" >/dev/null

fresh_database() {  # name: an empty database, and its boards gone from Redis
  psql -q "$admin" -c "DROP DATABASE IF EXISTS $1 WITH (FORCE)" -c "CREATE DATABASE $1"
  redis-cli -u "$UPDRAFT_TEST_REDIS" --scan --pattern "updraft:$1:*" | xargs -r redis-cli -u "$UPDRAFT_TEST_REDIS" del >/dev/null
}

start() {  # program database instances: sets ports and pids
  ports=() pids=()
  for ((i = 0; i < $3; i++)); do
    local out="$work/out$i" first=$((INSTANCE_FIRST_CORE + 2 * i))
    rm -f "$out"  # the last run's announcement must not be taken for this one's
    taskset -c "$first-$((first + 1))" "$1" --listen 127.0.0.1:0 --db "$(database_url "$2")" --boards "$boards" \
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

# Commits spend flight from each player's budget, which grows by a second a second from the
# login: for /kwo/game_over every player is given the longest run's worth again and again.
bank_flight() {  # database
  while :; do
    psql -q "$base/$1" -c "UPDATE account SET flight_seconds = 1e9, flight_at = extract(epoch FROM now())::bigint" \
      >/dev/null 2>&1 || true
    sleep 0.2
  done
}

measure() {  # mix
  local args=()
  for port in "${ports[@]}"; do args+=(--port "$port"); done
  taskset -c "$LOAD_CORES" "$load" "${args[@]}" --threads ${LOAD_THREADS:-2} --connections "$CONNECTIONS" --mix "$1:1" \
    --seconds "$seconds" 2>/dev/null |
    awk '{ printf "%s/s, p50 %s, p99 %s ms, %s errors, %s unanswered", $2, $4, $7, $15, $17 }'
}

echo "| route, $CONNECTIONS connections | instances | server | load average | figures |"
echo "|---|---|---|---|---|"
for mix in $MIXES; do
  for count in $COUNTS; do
    for server in "${servers[@]}"; do
      fresh_database updraft_instances
      start "${server#*=}" updraft_instances "$count"
      load_before=$(cut -d' ' -f1 /proc/loadavg)
      banker=""
      if [[ $mix == game_over ]]; then
        bank_flight updraft_instances &
        banker=$!
      fi
      cell=$(measure "$mix")
      [[ -n $banker ]] && kill "$banker"
      printf '| /%s | %s | %s | %s–%s | %s |\n' "$mix" "$count" "${server%%=*}" "$load_before" \
        "$(cut -d' ' -f1 /proc/loadavg)" "$cell"
      stop
    done
  done
done

# REFILL=1: 1,000,000 players, their boards gone from Redis: how long until an instance listens
# (and answers logins) and until its boards are whole; then /kwo/ranking on them.
[[ -n ${REFILL:-} ]] || exit 0
echo "Seeding 1,000,000 players..." >&2
fresh_database updraft_million
start "${servers[0]#*=}" updraft_million 1 && stop  # creates the schema
psql -q "$base/updraft_million" <<'SQL'
INSERT INTO account (device, nickname, face, gold, gold_order, current_plane, best_score, score_order)
  SELECT n, 'pilot' || n, 1 + n % 4, (n * 7919) % 100000, nextval('board_order'), 1,
         (n * 104729) % 1000000 / 10.0, nextval('board_order')
  FROM generate_series(1::bigint, 1000000) AS n;
INSERT INTO owned_plane (account_id, plane) SELECT id, 1 FROM account;
SQL
echo
echo "| 1 M players, boards gone from Redis | server | load average | listening after | boards whole after | /kwo/ranking, $CONNECTIONS connections, then |"
echo "|---|---|---|---|---|---|"
for server in "${servers[@]}"; do
  redis-cli -u "$UPDRAFT_TEST_REDIS" --scan --pattern "updraft:updraft_million:*" | xargs -r redis-cli -u "$UPDRAFT_TEST_REDIS" del >/dev/null
  load_before=$(cut -d' ' -f1 /proc/loadavg)
  rm -f "$work/million"
  t0=$(date +%s%N)
  taskset -c "$INSTANCE_FIRST_CORE-$((INSTANCE_FIRST_CORE + 1))" "${server#*=}" --listen 127.0.0.1:0 \
    --admin-listen 127.0.0.1:0 --db "$(database_url updraft_million)" --boards "$boards" --quiet \
    --commit-burst 1e12 --login-burst 1e12 --accounts-per-hour 1e12 --connections-per-address 100000 \
    >"$work/million" 2>&1 &
  pids=($!)
  until grep -qs "^admin on" "$work/million"; do sleep 0.01; done
  listening=$((($(date +%s%N) - t0) / 1000000))
  admin_port=$(sed -n 's/^admin on .*:\([0-9]*\)$/\1/p' "$work/million")
  until [[ $(curl -s "http://127.0.0.1:$admin_port/health/ready") == ready ]]; do sleep 0.05; done
  whole=$((($(date +%s%N) - t0) / 1000000))
  ports=("$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$work/million")")
  printf '| | %s | %s–%s | %s ms | %s ms | %s |\n' "${server%%=*}" "$load_before" "$(cut -d' ' -f1 /proc/loadavg)" \
    "$listening" "$whole" "$(measure ranking)"
  stop
done
