#!/usr/bin/env bash
# Sets up, builds and runs every test, the server's beside a throwaway PostgreSQL and Redis.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh all
scripts/services.sh ctest --preset default "$@"
