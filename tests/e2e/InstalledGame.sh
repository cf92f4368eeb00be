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
         share/applications/updraft.desktop share/icons/hicolor/256x256/apps/updraft.png; do
  [[ -f $prefix/$f ]] || fail "not installed: $f"
done
grep -qx "Exec=$prefix/bin/updraft" "$prefix/share/applications/updraft.desktop" || fail "menu entry does not run the installed game"
grep -qx "Icon=updraft" "$prefix/share/applications/updraft.desktop" || fail "menu entry has no icon"

mv "$build" "$hidden"
"$prefix/bin/updraft" --version | grep -q "^updraft [0-9]" || fail "--version"
"$prefix/bin/updraft-server" --help >/dev/null || fail "the installed server does not start"
# From launch through the menu into a run, against the embedded server.
printf '2.5 tap-picture Login/btn_start.png\n3 tap-picture Guide/bg_guide1.png\n5 dump %s\n' "$work/run.json" >"$work/script.txt"
timeout 120 "$prefix/bin/updraft" --headless --server embedded --data-dir "$work/data" --seconds 6 \
  --script "$work/script.txt" --trace "$work/trace.jsonl" >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; fail "the installed game failed"; }
grep -q "resources $prefix/share/updraft/res" "$work/out.txt" || { cat "$work/out.txt"; fail "resources not found beside the program"; }
grep -q '"kind":"missing"' "$work/trace.jsonl" && fail "missing pictures: $(grep '"kind":"missing"' "$work/trace.jsonl" | head -3)"
grep -q '"kSceneGame"' "$work/trace.jsonl" || fail "the run never started"
[[ -s $work/run.json ]] || fail "no dump of the run"
echo "installed game ran from $prefix"
