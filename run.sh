#!/usr/bin/env bash
# Sets up, builds and starts the game in a window, with its own local server.
# With --web: builds the web edition and serves it, with the game's server, at
# http://127.0.0.1:8080/ (UPDRAFT_WEB_LISTEN=HOST:PORT to serve elsewhere); further options go
# to updraft-server.
set -euo pipefail
cd "$(dirname "$0")"
if [[ ${1:-} == --web ]]; then
  shift
  scripts/setup.sh web
  listen="${UPDRAFT_WEB_LISTEN:-127.0.0.1:8080}"
  data="${XDG_DATA_HOME:-$HOME/.local/share}/updraft"
  mkdir -p "$data"
  echo "The web edition: open http://$listen/ in a browser (a phone: see the README)."
  exec build/bin/updraft-server --listen "$listen" --db "$data/web-server.db" --web build-web/site "$@"
fi
scripts/setup.sh play
exec build/bin/updraft --server embedded "$@"
