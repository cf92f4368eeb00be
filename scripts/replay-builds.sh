#!/usr/bin/env bash
# Builds the game program in the other ways it ships (GCC and Clang, -O0 and -O2,
# -march=x86-64-v3, aarch64 cross-compiled and run under qemu-user, and the web edition's
# WebAssembly run under node) and checks that every build replays the recorded run logs to
# exactly their recorded results and final-state digests.
#
#   scripts/replay-builds.sh [LOG.udrl ...]     (default: tests/replay/*.udrl)
#
# Builds go to build/replay-builds/<variant> (UPDRAFT_REPLAY_DIR to move them) through ccache
# when installed, so a second run rebuilds nothing; JOBS sets the build's parallelism (default 2).
# The WebAssembly one is the web edition's own tree (build-web, as scripts/web-build.sh makes it)
# with its simulation linked for node (web/replay): only that link is added to the web build.
# The pictures come from the main build (UPDRAFT_RES, default build/res). A variant whose
# toolchain is missing is skipped with the reason; the script fails if any build that ran
# replays a log differently, and exits 77 (skipped) when no variant could run.
#
# As a ctest (ReplayBuilds.*) it runs only with UPDRAFT_REPLAY_BUILDS in the environment: 1 for
# every variant, or the names of some, comma-separated (CI: wasm). Each native build of the game
# takes minutes unless ccache holds it; the WebAssembly one seconds once the web edition is built.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [[ ${1:-} == --from-ctest ]]; then
  shift
  if [[ -z ${UPDRAFT_REPLAY_BUILDS:-} ]]; then
    echo "SKIPPED: set UPDRAFT_REPLAY_BUILDS=1 (or some variants' names) to build the game more ways and compare their replays"
    exit 77
  fi
fi
chosen=${UPDRAFT_REPLAY_BUILDS:-1}
root=$PWD
res=${UPDRAFT_RES:-$root/build/res}
out=${UPDRAFT_REPLAY_DIR:-$root/build/replay-builds}
jobs=${JOBS:-2}
logs=("$@")
((${#logs[@]})) || logs=("$root"/tests/replay/*.udrl)
[[ -d $res ]] || { echo "replay-builds: no pictures at $res (build the game first)"; exit 1; }
mkdir -p "$out"

has_v3_cpu() { grep -qw avx2 /proc/cpuinfo && grep -qw fma /proc/cpuinfo && grep -qw bmi2 /proc/cpuinfo; }
arm64_root=$out/arm64-root
# The game's libraries for arm64: Debian's arm64 packages, downloaded by apt and unpacked into a
# folder of their own, so the host's packages stay as they are (some of the -dev packages cannot
# be installed beside their amd64 twins). apt needs the arm64 lists for it.
make_arm64_root() {
  [[ -f $arm64_root/.complete ]] && return 0
  dpkg --print-foreign-architectures | grep -qx arm64 || return 1
  local wanted=(libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libbox2d-dev libsqlite3-dev
    libcpp-httplib-dev libfontconfig-dev libpng-dev zlib1g-dev libicu-dev libssl-dev libboost-dev libpq-dev libhiredis-dev)
  local packages
  # Every package they need, leaving out fonts and sound fonts, the host's own tools and the C
  # library (the cross compiler brings its own, the same version).
  mapfile -t packages < <(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "${wanted[@]/%/:arm64}" | grep -v '^[ <]' |
    grep -Ev '^(fonts-|dpkg$|debconf$|cdebconf$|install-info$|libc6(-dev)?:arm64$)|soundfont' | sort -u)
  packages+=(nlohmann-json3-dev)  # all architectures' one
  mkdir -p "$out/arm64-debs" && (cd "$out/arm64-debs" && apt-get download "${packages[@]}" >/dev/null) || return 1
  rm -rf "$arm64_root" && mkdir -p "$arm64_root" || return 1
  local deb link
  for deb in "$out"/arm64-debs/*.deb; do dpkg -x "$deb" "$arm64_root" || return 1; done
  # Links to absolute paths (libz.so -> /lib/...) point into the folder instead.
  find "$arm64_root" -type l -lname '/*' | while read -r link; do ln -sfn "$arm64_root$(readlink "$link")" "$link"; done
  touch "$arm64_root/.complete"
}

# name | C compiler | C++ compiler | flags | what runs the program | why it cannot run (empty: it can)
variants=()
chosen() { [[ $chosen == 1 || ,$chosen, == *,$1,* ]]; }
add() { chosen "$1" && variants+=("$1|$2|$3|$4|$5|$6"); }
why_gcc=""; command -v g++ >/dev/null || why_gcc="no g++"
why_clang=""; command -v clang++-16 >/dev/null || why_clang="no clang++-16 (apt-get install clang-16)"
why_v3=""; has_v3_cpu || why_v3="this processor cannot run x86-64-v3 code"
why_arm=""
command -v aarch64-linux-gnu-g++ >/dev/null || why_arm="no aarch64-linux-gnu-g++ (apt-get install g++-aarch64-linux-gnu)"
[[ -z $why_arm ]] && ! command -v qemu-aarch64 >/dev/null && why_arm="no qemu-aarch64 (apt-get install qemu-user)"
[[ -z $why_arm ]] && chosen aarch64-O2 && ! make_arm64_root &&
  why_arm="no arm64 packages (dpkg --add-architecture arm64 && apt-get update, then run this again)"
add gcc-O0 gcc g++ "-O0" "" "$why_gcc"
add gcc-O2 gcc g++ "-O2" "" "$why_gcc"
add gcc-O2-x86-64-v3 gcc g++ "-O2 -march=x86-64-v3" "" "${why_gcc:-$why_v3}"
add clang-O0 clang-16 clang++-16 "-O0" "" "$why_clang"
add clang-O2 clang-16 clang++-16 "-O2" "" "$why_clang"
add clang-O2-x86-64-v3 clang-16 clang++-16 "-O2 -march=x86-64-v3" "" "${why_clang:-$why_v3}"
arm64_libs=$arm64_root/usr/lib/aarch64-linux-gnu:$arm64_root/lib/aarch64-linux-gnu:$arm64_root/usr/lib/aarch64-linux-gnu/pulseaudio
add aarch64-O2 aarch64-linux-gnu-gcc aarch64-linux-gnu-g++ "-O2" \
  "qemu-aarch64 -L /usr/aarch64-linux-gnu -E LD_LIBRARY_PATH=$arm64_libs" "$why_arm"
why_wasm=""
command -v em++ >/dev/null || why_wasm="no em++ (apt-get install emscripten)"
[[ -z $why_wasm ]] && ! command -v node >/dev/null && why_wasm="no node (apt-get install nodejs)"
add wasm em++ em++ "" node "$why_wasm"

# Builds a variant into its folder; the program that replays a log is then $program.
build_variant() {
  local name=$1 dir=$2 cc=$3 cxx=$4 flags=$5
  if [[ $name == wasm ]]; then
    program=$root/build-web/replay/updraft-replay.js
    "$root/scripts/web-build.sh" >"$dir.log" 2>&1 &&
      NODE_PATH=/usr/share/nodejs cmake --build "$root/build-web" --target updraft_web_replay >>"$dir.log" 2>&1
    return
  fi
  program=$dir/bin/updraft
  local extra=()
  [[ $name == aarch64* ]] && extra=(-DCMAKE_TOOLCHAIN_FILE="$root/scripts/aarch64-toolchain.cmake"
    -DUPDRAFT_ARM64_ROOT="$arm64_root")
  { [[ -f $dir/build.ninja ]] || cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None \
      -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
      -DUPDRAFT_BUILD_TESTS=OFF -DUPDRAFT_BUILD_BENCH=OFF -DUPDRAFT_GENERATE_ASSETS=OFF "${extra[@]}" >"$dir.log" 2>&1; } &&
    cmake --build "$dir" --target updraft -j "$jobs" >>"$dir.log" 2>&1
}

failed=0 ran=0
for v in "${variants[@]}"; do
  IFS='|' read -r name cc cxx flags runner why <<<"$v"
  if [[ -n $why ]]; then
    echo "SKIPPED $name: $why"
    continue
  fi
  dir=$out/$name
  started=$SECONDS
  if ! build_variant "$name" "$dir" "$cc" "$cxx" "$flags"; then
    echo "FAILED $name: the build failed (see $dir.log)"
    failed=1
    continue
  fi
  ((ran++))
  for log in "${logs[@]}"; do
    # shellcheck disable=SC2086
    said=$($runner "$program" --headless --replay "$log" --res "$res" --data-dir "$dir/data" 2>>"$dir.log")
    status=$?
    line=${said##*$'\n'}
    if ((status == 0)); then
      echo "ok     $name $(basename "$log"): $line"
    else
      echo "FAILED $name $(basename "$log"): $line (exit $status)"
      failed=1
    fi
  done
  echo "       $name took $((SECONDS - started)) s"
done
((failed)) && exit 1
((ran > 0)) || exit 77
exit 0
