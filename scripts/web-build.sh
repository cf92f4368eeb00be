#!/usr/bin/env bash
# Builds the web edition into build-web/site: the libraries for the web (cached outside the
# clone by scripts/web-deps.sh), then the `web` preset. The pictures and sounds come from the
# native build (build/res), which the caller has built. UPDRAFT_WARNINGS_AS_ERRORS=1 (CI) makes
# every warning fail this build too.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
[[ -f build/res/.stamp ]] || { echo "web-build: build/res is missing: build the native tree first" >&2; exit 1; }
UPDRAFT_WEB_DEPS=$(scripts/web-deps.sh | tail -1)
export UPDRAFT_WEB_DEPS
# As in setup.sh, a tree once configured to fail on warnings keeps it.
werror=()
[[ ${UPDRAFT_WARNINGS_AS_ERRORS:-0} == 1 ]] && werror=(-DUPDRAFT_WARNINGS_AS_ERRORS=ON)
# Configuring an unchanged tree again takes a moment and picks up a new prefix or preset.
cmake --preset web "${werror[@]}" >/dev/null
cmake --build --preset web
