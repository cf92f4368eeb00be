#!/usr/bin/env bash
# Usage: stage-assets.sh RES FONT STAGE SOURCE_ROOT
# Lays out what the web bundle packs: the native build's pictures and sounds (every picture
# quantised to a palette where that keeps it within pngquant's quality floor, else left as it is)
# and the one font face, cut down to the characters listed by font-chars.py.
set -euo pipefail
res=$1 font=$2 stage=$3 root=$4
rm -rf "$stage"
mkdir -p "$stage/fonts"
cp -r "$res" "$stage/res"
rm -f "$stage/res/.stamp"

quantise() {
  # 98: the result would be larger, 99: below the quality floor; both keep the original.
  for f in "$@"; do
    pngquant --quality 80-98 --speed 3 --strip --skip-if-larger --force --ext .png -- "$f" || {
      code=$?
      [[ $code == 98 || $code == 99 ]] || { echo "pngquant failed on $f ($code)" >&2; exit 1; }
    }
  done
}
export -f quantise
find "$stage/res" -name '*.png' -print0 | xargs -0 -r -n 24 -P "$(nproc)" bash -c 'quantise "$@"' _

/usr/bin/python3 "$(dirname "$0")/font-chars.py" "$root" >"$stage/chars.txt"
pyftsubset "$font" --font-number=0 --text-file="$stage/chars.txt" --no-hinting --layout-features='*' \
  --output-file="$stage/fonts/ui.ttf"
touch "$stage/.stamp"
