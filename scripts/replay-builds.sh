#!/usr/bin/env bash
# Builds the game program in the other ways it ships (GCC and Clang, -O0 and -O2,
# -march=x86-64-v3, aarch64 cross-compiled and run under qemu-user) and checks that every build
# replays the recorded run logs to exactly their recorded results and final-state digests.
#
#   scripts/replay-builds.sh [LOG.udrl ...]     (default: tests/replay/*.udrl)
#
# Builds go to build/replay-builds/<variant> (UPDRAFT_REPLAY_BUILDS to move them) through ccache
# when installed, so a second run rebuilds nothing; JOBS sets the build's parallelism (default 2).
# The pictures come from the main build (UPDRAFT_RES, default build/res). A variant whose
# toolchain is missing is skipped with the reason; the script fails if any build that ran
# replays a log differently, and exits 77 (skipped) when no variant beyond the first could run.
#
# As a ctest (ReplayBuilds.*) it runs only with UPDRAFT_REPLAY_BUILDS=1 in the environment: the
# six builds of the game take far longer than the rest of the suite unless ccache holds them.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [[ ${1:-} == --from-ctest ]]; then
  shift
  if [[ ${UPDRAFT_REPLAY_BUILDS:-} != 1 ]]; then
    echo "SKIPPED: set UPDRAFT_REPLAY_BUILDS=1 to build the game six more ways and compare their replays"
    exit 77
  fi
fi
root=$PWD
res=${UPDRAFT_RES:-$root/build/res}
out=${UPDRAFT_REPLAY_BUILDS:-$root/build/replay-builds}
jobs=${JOBS:-2}
logs=("$@")
((${#logs[@]})) || logs=("$root"/tests/replay/*.udrl)
[[ -d $res ]] || { echo "replay-builds: no pictures at $res (build the game first)"; exit 1; }

has_v3_cpu() { grep -qw avx2 /proc/cpuinfo && grep -qw fma /proc/cpuinfo && grep -qw bmi2 /proc/cpuinfo; }
arm64_libs() { dpkg-query -W -f='${Status}' libsdl2-dev:arm64 libbox2d-dev:arm64 2>/dev/null | grep -c "install ok installed" | grep -q 2; }

# name | C compiler | C++ compiler | flags | what runs the program | why it cannot run (empty: it can)
variants=()
add() { variants+=("$1|$2|$3|$4|$5|$6"); }
why_gcc=""; command -v g++ >/dev/null || why_gcc="no g++"
why_clang=""; command -v clang++-16 >/dev/null || why_clang="no clang++-16 (apt-get install clang-16)"
why_v3=""; has_v3_cpu || why_v3="this processor cannot run x86-64-v3 code"
why_arm=""
command -v aarch64-linux-gnu-g++ >/dev/null || why_arm="no aarch64-linux-gnu-g++ (apt-get install g++-aarch64-linux-gnu)"
[[ -z $why_arm ]] && ! command -v qemu-aarch64 >/dev/null && why_arm="no qemu-aarch64 (apt-get install qemu-user)"
[[ -z $why_arm ]] && ! arm64_libs && why_arm="no arm64 SDL2 and Box2D (dpkg --add-architecture arm64, then the game's -dev packages with :arm64)"
add gcc-O0 gcc g++ "-O0" "" "$why_gcc"
add gcc-O2 gcc g++ "-O2" "" "$why_gcc"
add gcc-O2-x86-64-v3 gcc g++ "-O2 -march=x86-64-v3" "" "${why_gcc:-$why_v3}"
add clang-O0 clang-16 clang++-16 "-O0" "" "$why_clang"
add clang-O2 clang-16 clang++-16 "-O2" "" "$why_clang"
add clang-O2-x86-64-v3 clang-16 clang++-16 "-O2 -march=x86-64-v3" "" "${why_clang:-$why_v3}"
add aarch64-O2 aarch64-linux-gnu-gcc aarch64-linux-gnu-g++ "-O2" "qemu-aarch64 -L /usr/aarch64-linux-gnu" "$why_arm"

failed=0 ran=0
for v in "${variants[@]}"; do
  IFS='|' read -r name cc cxx flags runner why <<<"$v"
  if [[ -n $why ]]; then
    echo "SKIPPED $name: $why"
    continue
  fi
  dir=$out/$name
  started=$SECONDS
  extra=()
  [[ $name == aarch64* ]] && extra=(-DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64
    -DCMAKE_FIND_ROOT_PATH=/usr/aarch64-linux-gnu -DPKG_CONFIG_EXECUTABLE=/usr/bin/aarch64-linux-gnu-pkg-config)
  if ! { [[ -f $dir/build.ninja ]] || cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None \
      -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
      -DUPDRAFT_BUILD_TESTS=OFF -DUPDRAFT_BUILD_BENCH=OFF -DUPDRAFT_GENERATE_ASSETS=OFF "${extra[@]}" >"$dir.log" 2>&1; } ||
     ! cmake --build "$dir" --target updraft -j "$jobs" >>"$dir.log" 2>&1; then
    echo "FAILED $name: the build failed (see $dir.log)"
    failed=1
    continue
  fi
  ((ran++))
  for log in "${logs[@]}"; do
    # shellcheck disable=SC2086
    line=$($runner "$dir/bin/updraft" --headless --replay "$log" --res "$res" --data-dir "$dir/data" 2>>"$dir.log")
    status=$?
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
((ran > 1)) || exit 77
exit 0
