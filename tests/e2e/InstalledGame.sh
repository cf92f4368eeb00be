#!/usr/bin/env bash
# Installs the game into a fresh prefix and plays it from there with the build folder renamed,
# so nothing it needs may come from the build. Usage: InstalledGame.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
hidden="$build.hidden-$$"
restore() {
  [[ -d $hidden && ! -e $build ]] && mv "$hidden" "$build"
  rm -rf "$work"
}
trap restore EXIT INT TERM
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/updraft bin/updraft-server share/updraft/res/manifest.txt share/updraft/res/Pause/bg_pause.png \
         share/updraft/res/en/Pause/bg_pause.png share/applications/updraft.desktop \
         share/metainfo/org.updraftgame.Updraft.metainfo.xml share/man/man6/updraft.6 \
         share/man/man1/updraft-server.1 share/doc/updraft/LICENSE; do
  [[ -f $prefix/$f ]] || fail "not installed: $f"
done
# Icons at the sizes icon themes look for, each really that size (a PNG's width and height sit
# at bytes 16 to 23).
for size in 16 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/updraft.png"
  [[ -f $icon ]] || fail "no ${size}x${size} icon"
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ $w == "$size" && $h == "$size" ]] || fail "the ${size}x${size} icon is ${w}x${h}"
done
for program in updraft updraft-server; do
  readelf -S "$prefix/bin/$program" | grep -qE '\.(symtab|debug_info)' && fail "$program is installed unstripped"
done
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.updraftgame.Updraft.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
    { cat "$work/appstream.txt"; fail "the AppStream metainfo does not validate"; }
fi
for page in man6/updraft.6 man1/updraft-server.1; do
  warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/$page" 2>&1) || fail "$page does not render"
  [[ -z $warnings ]] || fail "$page: $warnings"
done
grep -qx "Exec=$prefix/bin/updraft" "$prefix/share/applications/updraft.desktop" || fail "menu entry does not run the installed game"
grep -qx "Icon=updraft" "$prefix/share/applications/updraft.desktop" || fail "menu entry has no icon"

mv "$build" "$hidden"
"$prefix/bin/updraft" --version | grep -q "^updraft [0-9]" || fail "--version"
"$prefix/bin/updraft-server" --help >/dev/null || fail "the installed server does not start"
"$prefix/bin/updraft-server" --version | grep -q "^updraft-server [0-9]" || fail "updraft-server --version"
# From launch through the menu into a run, against the embedded server.
printf '2.5 tap-picture Login/btn_start.png\n3 tap-picture Guide/bg_guide1.png\n5 dump %s\n' "$work/run.json" >"$work/script.txt"
timeout 120 "$prefix/bin/updraft" --headless --server embedded --data-dir "$work/data" --seconds 6 \
  --script "$work/script.txt" --trace "$work/trace.jsonl" >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; fail "the installed game failed"; }
grep -q "resources $prefix/share/updraft/res" "$work/out.txt" || { cat "$work/out.txt"; fail "resources not found beside the program"; }
grep -q '"kind":"missing"' "$work/trace.jsonl" && fail "missing pictures: $(grep '"kind":"missing"' "$work/trace.jsonl" | head -3)"
grep -q '"kSceneGame"' "$work/trace.jsonl" || fail "the run never started"
[[ -s $work/run.json ]] || fail "no dump of the run"
echo "installed game ran from $prefix"
