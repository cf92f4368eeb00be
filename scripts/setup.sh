#!/usr/bin/env bash
# Installs what is missing (Debian 12), configures and builds. Run by run.sh ("play": only what
# building and playing the game needs; "web": that and the web edition, for run.sh --web) and
# test.sh ("all": the tests, benchmarks, fuzzer and web edition too).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mode="${1:-all}"

# Building the game, its embedded server and its pictures and sounds; playing it.
PLAY_PACKAGES=(cmake ninja-build g++ pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev nlohmann-json3-dev libcpp-httplib-dev libssl-dev libsqlite3-dev libicu-dev libboost-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev libpng-dev fonts-wqy-microhei
  fonts-noto-color-emoji
  zlib1g-dev libmp3lame-dev libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libpq-dev libhiredis-dev)
# Tests, benchmarks, the fuzzer, a virtual display for window screenshots, sound and database
# tools for the driver's scripts, the PostgreSQL and Redis servers the server tests start, and
# the checkers of the installed package's metainfo and man pages, and the locale sources a test
# compiles a decimal-comma locale from.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang clang-16 libclang-rt-16-dev
  xvfb lame sox libsox-fmt-mp3 sqlite3 jq postgresql redis-server appstream groff-base locales)

# The web edition: Emscripten, the tools that fetch and build its libraries from Debian's source
# packages, those that shrink its pictures and font and compress its files, and the browser and
# DevTools client its tests drive.
WEB_PACKAGES=(emscripten dpkg-dev brotli pngquant fonttools python3-pil chromium python3-websocket)

# The cross-build replay check (UPDRAFT_REPLAY_BUILDS, see scripts/replay-builds.sh): the aarch64
# compiler and qemu; the game's arm64 libraries come from apt's arm64 lists.
CROSS_PACKAGES=(g++-aarch64-linux-gnu qemu-user)
cross=0
[[ $mode == all && ( ${UPDRAFT_REPLAY_BUILDS:-} == 1 || ,${UPDRAFT_REPLAY_BUILDS:-}, == *,aarch64-O2,* ) ]] && cross=1

PACKAGES=("${PLAY_PACKAGES[@]}")
[[ $mode == all ]] && PACKAGES+=("${TEST_PACKAGES[@]}")
((cross)) && PACKAGES+=("${CROSS_PACKAGES[@]}")
[[ $mode == all || $mode == web ]] && PACKAGES+=("${WEB_PACKAGES[@]}")

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO="sudo"
lists=0
if ((cross)) && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $SUDO dpkg --add-architecture arm64
  lists=1
fi
if ((${#missing[@]} || lists)); then
  $SUDO apt-get update -qq
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# CI (.ci/run) makes every warning fail the build; a tree once configured so keeps it.
werror=()
[[ ${UPDRAFT_WARNINGS_AS_ERRORS:-0} == 1 ]] && ! grep -qs "UPDRAFT_WARNINGS_AS_ERRORS:BOOL=ON" build/CMakeCache.txt &&
  werror=(-DUPDRAFT_WARNINGS_AS_ERRORS=ON)

if [[ $mode == play || $mode == web ]]; then
  # A tree configured for tests keeps them; a fresh one leaves them (and their packages) out.
  if [[ ! -f build/build.ninja ]]; then
    cmake --preset default -DUPDRAFT_BUILD_TESTS=OFF -DUPDRAFT_BUILD_BENCH=OFF "${werror[@]}"
  elif ((${#werror[@]})); then
    cmake --preset default "${werror[@]}"
  fi
  cmake --build --preset default --target updraft updraft-server
  if [[ $mode == web ]]; then scripts/web-build.sh; fi
else
  if ((${#werror[@]})) || ! grep -qs "UPDRAFT_BUILD_TESTS:BOOL=ON" build/CMakeCache.txt ||
    ! grep -qs "UPDRAFT_BUILD_BENCH:BOOL=ON" build/CMakeCache.txt; then
    cmake --preset default -DUPDRAFT_BUILD_TESTS=ON -DUPDRAFT_BUILD_BENCH=ON "${werror[@]}"
  fi
  cmake --build --preset default
  scripts/web-build.sh
fi
