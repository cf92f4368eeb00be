#!/usr/bin/env bash
# Installs what is missing (Debian 12), configures and builds. Sourced by run.sh and test.sh.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

PACKAGES=(cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev nlohmann-json3-dev libcpp-httplib-dev libssl-dev libsqlite3-dev libicu-dev libboost-dev sqlite3
  libcairo2-dev libpango1.0-dev libfontconfig-dev fonts-wqy-microhei
  lame libmp3lame-dev sox libsox-fmt-mp3 libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libgtest-dev libgmock-dev libbenchmark-dev clang clang-16 libclang-rt-16-dev)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

[[ -f build/build.ninja ]] || cmake --preset default
cmake --build --preset default
