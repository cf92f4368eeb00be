#!/usr/bin/env bash
# Builds the libraries the web edition links (SDL2 and its image, mixer and font libraries,
# FreeType, libpng, zlib, Box2D) for WebAssembly from Debian's source packages, into a prefix
# outside the clone. Emscripten's own ports download from the internet; these come from the same
# package archive as everything else. The prefix is keyed by every package's version and a hash
# of this script (which holds the flags), so a second build finds it and returns at once.
# Prints the prefix on its last line.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
export NODE_PATH=/usr/share/nodejs
JOBS="${UPDRAFT_WEB_JOBS:-$(nproc)}"
CACHE="${UPDRAFT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/updraft-web}"

# Source package, then the CMake or configure flags it is built with.
PACKAGES=(zlib libpng1.6 freetype libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf box2d)

# deb-src entries beside the machine's own deb ones, so that `apt-get source` has somewhere to look.
ensure_sources() {
  local list=/etc/apt/sources.list.d/debian.sources src=/etc/apt/sources.list.d/updraft-deb-src.sources
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version' && return
  [[ -f $list ]] || { echo "web-deps: no $list to derive source entries from" >&2; exit 1; }
  local SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  grep -v '^#' "$list" | sed 's/^Types: deb$/Types: deb-src/' | $SUDO tee "$src" >/dev/null
  $SUDO apt-get update -qq
}

# Every version the archive lists, newest first: a security update's source is not always on the mirror.
versions_of() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -ruV; }

# One optimisation for every library: small and fast, as the game itself is built.
FLAGS="-O2"

ensure_sources
key=$(
  for p in "${PACKAGES[@]}"; do echo "$p $(versions_of "$p" | tr '\n' ' ')"; done
  emcc --version | head -1
  # The build steps and their flags (not the comments, nor the tidying after), so that editing
  # prose rebuilds nothing.
  sed -n '/^unpack zlib/,/^touch "$PREFIX\/.done"/p' "${BASH_SOURCE[0]}" | grep -v '^ *#'
  echo "$FLAGS"
)
hash=$(echo "$key" | sha256sum | cut -c1-16)
PREFIX="$CACHE/prefix-$hash"
# Every checkout on the machine shares the cache: one builds, the others wait for it.
mkdir -p "$CACHE"
exec 9>"$CACHE/.lock"
flock 9
if [[ -f $PREFIX/.done ]]; then
  echo "$PREFIX"
  exit 0
fi

WORK="$CACHE/work-$hash"
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK" "$PREFIX"
CMAKE_COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
  -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" -DBUILD_SHARED_LIBS=OFF
  -Wno-dev)

# Unpacks a source package into $WORK/NAME and sets src to it.
unpack() {
  local pkg=$1 v
  for v in $(versions_of "$pkg"); do
    (cd "$WORK" && apt-get source -qq --download-only "$pkg=$v" >/dev/null 2>&1) && break
    rm -f "$WORK/${pkg}"_*
  done
  local dsc
  dsc=$(ls "$WORK/${pkg}"_*.dsc 2>/dev/null | head -1)
  [[ -n $dsc ]] || { echo "web-deps: cannot fetch the source of $pkg" >&2; exit 1; }
  (cd "$WORK" && dpkg-source --no-check -x "$dsc" "$WORK/$pkg" >/dev/null)
  src="$WORK/$pkg"
}

cmake_build() {
  local src=$1; shift
  emcmake cmake -S "$src" -B "$src/_web" "${CMAKE_COMMON[@]}" "$@" >"$src/_web.log" 2>&1 ||
    { tail -30 "$src/_web.log" >&2; exit 1; }
  cmake --build "$src/_web" -j "$JOBS" >>"$src/_web.log" 2>&1 || { tail -30 "$src/_web.log" >&2; exit 1; }
  cmake --install "$src/_web" >>"$src/_web.log" 2>&1
}

echo "web-deps: building into $PREFIX" >&2
unpack zlib
# Debian's zlib source leaves out the Windows files its CMake build names: its own configure builds it.
(cd "$src" && CFLAGS="$FLAGS" emconfigure ./configure --static --prefix="$PREFIX" >_web.log 2>&1 &&
  emmake make -j "$JOBS" install >>_web.log 2>&1) || { tail -30 "$src/_web.log" >&2; exit 1; }

unpack libpng1.6
cmake_build "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$PREFIX" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"

unpack freetype
cmake_build "$src" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" \
  -DPNG_LIBRARY="$PREFIX/lib/libpng.a" -DPNG_PNG_INCLUDE_DIR="$PREFIX/include"

unpack libsdl2
cmake_build "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

# The image library reads the game's PNGs through libpng; the mixer plays its MP3 and WAV files
# with the decoders it carries; the font library draws through FreeType, without HarfBuzz.
unpack libsdl2-image
cmake_build "$src" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
  -DPNG_LIBRARY="$PREFIX/lib/libpng.a" -DPNG_PNG_INCLUDE_DIR="$PREFIX/include" \
  -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"

unpack libsdl2-mixer
cmake_build "$src" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_CMD=OFF

unpack libsdl2-ttf
cmake_build "$src" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2"

unpack box2d
cmake_build "$src" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# The JSON library is headers only: the host's copy serves, without the rest of /usr/include.
mkdir -p "$PREFIX/include"
cp -r /usr/include/nlohmann "$PREFIX/include/"
cp -r /usr/share/cmake/nlohmann_json "$PREFIX/lib/cmake/" 2>/dev/null || true

touch "$PREFIX/.done"
rm -rf "$WORK"
# Builds for other versions or flags are of no more use.
find "$CACHE" -mindepth 1 -maxdepth 1 ! -name "prefix-$hash" ! -name .lock -exec rm -rf {} +
echo "$PREFIX"
