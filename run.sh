#!/usr/bin/env bash
# Sets up, builds and starts the game in a window, with its own local server.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh play
exec build/bin/updraft --server embedded "$@"
