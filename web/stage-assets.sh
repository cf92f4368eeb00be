#!/usr/bin/env bash
# Usage: stage-assets.sh RES FONT STAGE SOURCE_ROOT
# Lays out what the web bundle packs: the native build's pictures and sounds (every picture
# quantised to a palette where that keeps it within pngquant's quality floor, else left as it is),
# the one font face, cut down to the characters listed by font-chars.py, and the emoji face cut
# down to the faces, hearts and hands players put in names most (the whole face is 10 MB; a
# character the cut lacks shows as the replacement sign, as on a desktop without an emoji font).
set -euo pipefail
res=$1 font=$2 stage=$3 root=$4
rm -rf "$stage"
mkdir -p "$stage/fonts"
cp -r "$res" "$stage/res"
rm -f "$stage/res/.stamp"
emoji="$stage/res/Fonts/NotoColorEmoji.ttf"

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
if [[ -f $emoji ]]; then
  faces="U+1F600-1F64F,U+1F910-1F92F,U+1F970-1F97A"
  hearts="U+2764,U+1F494,U+1F499-1F49C,U+1F5A4,U+1F60D,U+1F618"
  others="U+1F44D,U+1F44F,U+270C,U+1F525,U+2728,U+1F389,U+2B50,U+1F31F,U+1F4AF,U+1F680,U+2708,U+1F308,U+2600,U+1F3C6"
  pyftsubset "$emoji" --unicodes="$faces,$hearts,$others,U+FE0F,U+200D" --layout-features='*' \
    --output-file="$stage/fonts/emoji.ttf"
  rm "$emoji"
fi
touch "$stage/.stamp"
