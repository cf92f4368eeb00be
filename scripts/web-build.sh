#!/usr/bin/env bash
# Builds the web edition into build-web/site: the libraries for the web (cached outside the
# clone by scripts/web-deps.sh), then the `web` preset. The pictures and sounds come from the
# native build (build/res), which the caller has built.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
[[ -f build/res/.stamp ]] || { echo "web-build: build/res is missing: build the native tree first" >&2; exit 1; }
UPDRAFT_WEB_DEPS=$(scripts/web-deps.sh | tail -1)
export UPDRAFT_WEB_DEPS
# A tree configured against another build of the libraries is configured again.
grep -qs "UPDRAFT_WEB_DEPS:PATH=$UPDRAFT_WEB_DEPS\$" build-web/CMakeCache.txt || cmake --preset web
cmake --build --preset web
