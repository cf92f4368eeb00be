#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL cluster and Redis server on free loopback ports,
# in a temporary folder removed afterwards:
#   scripts/services.sh COMMAND [ARGS...]
# The command sees UPDRAFT_TEST_POSTGRES (a database URL it may create databases through) and
# UPDRAFT_TEST_REDIS (redis://HOST:PORT), and UPDRAFT_TEST_REDIS_SOCKET (unix:///PATH, the same
# Redis by its socket file). A service that cannot start is reported and left out;
# the tests that need it then say so.
set -uo pipefail

if (($# == 0)); then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

pg_bin=""
for dir in /usr/lib/postgresql/*/bin; do
  [[ -x $dir/initdb ]] && pg_bin=$dir
done

work=$(mktemp -d /tmp/updraft-services.XXXXXX)
chmod 755 "$work"
pg_running=""
redis_pid=""

stop_services() {
  [[ -n $redis_pid ]] && kill "$redis_pid" 2>/dev/null && wait "$redis_pid" 2>/dev/null
  [[ -n $pg_running ]] && as_owner "$pg_bin/pg_ctl" -D "$work/pg" -m fast -w stop >/dev/null
  rm -rf "$work"
}
trap stop_services EXIT
trap 'exit 130' INT TERM

# Below the kernel's ephemeral range, so no outgoing connection holds the port meanwhile.
free_port() {
  local port
  for _ in $(seq 200); do
    port=$((20000 + RANDOM % 12000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return 0; }
  done
  return 1
}

# PostgreSQL refuses to run as root: the cluster then belongs to an unprivileged user.
as_owner() {
  if (($(id -u) == 0)); then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

wait_for_port() {
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

start_postgres() {
  if [[ -z $pg_bin ]]; then
    echo "services: PostgreSQL is not installed" >&2
    return 1
  fi
  local port data="$work/pg"
  port=$(free_port) || return 1
  mkdir -p "$data" "$work/pg-socket"
  (($(id -u) == 0)) && chown nobody "$data" "$work/pg-socket"
  # Trust on loopback only: a cluster that lives for one run holds nothing worth a password.
  as_owner "$pg_bin/initdb" -D "$data" -U updraft -A trust -E UTF8 --no-sync >"$work/initdb.log" 2>&1 ||
    { echo "services: initdb failed:" >&2; cat "$work/initdb.log" >&2; return 1; }
  if ! as_owner "$pg_bin/pg_ctl" -D "$data" -l "$work/pg-socket/postgres.log" -w -t 30 \
    -o "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories=$work/pg-socket -c max_connections=400" \
    start >/dev/null; then
    echo "services: PostgreSQL did not start:" >&2
    cat "$work/pg-socket/postgres.log" >&2
    return 1
  fi
  pg_running=1
  export UPDRAFT_TEST_POSTGRES="postgresql://updraft@127.0.0.1:$port/postgres"
  echo "services: PostgreSQL on 127.0.0.1:$port"
}

start_redis() {
  if ! command -v redis-server >/dev/null; then
    echo "services: Redis is not installed" >&2
    return 1
  fi
  local port
  port=$(free_port) || return 1
  redis-server --bind 127.0.0.1 --port "$port" --unixsocket "$work/redis.sock" --unixsocketperm 700 --save "" \
    --appendonly no --dir "$work" >"$work/redis.log" 2>&1 &
  redis_pid=$!
  if ! wait_for_port "$port"; then
    echo "services: Redis did not start:" >&2
    cat "$work/redis.log" >&2
    return 1
  fi
  export UPDRAFT_TEST_REDIS="redis://127.0.0.1:$port"
  export UPDRAFT_TEST_REDIS_SOCKET="unix://$work/redis.sock"
  echo "services: Redis on 127.0.0.1:$port"
}

start_postgres
start_redis
"$@"
