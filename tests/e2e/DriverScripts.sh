#!/bin/sh
# Plays one of the driver's scripts (NAME.sh, with the NAME.txt it plays) into a fresh folder
# and checks that it ran to its end: the script succeeds (a tap on a picture nobody can see
# fails it) and every screenshot its .txt names was saved. UPDRAFT_GAME names the program.
set -e
script=$1
out=$2
sh "$script" "$out"
lines="${script%.sh}.txt"
[ -f "$lines" ] || exit 0
missing=0
for shot in $(awk '$1 !~ /^#/ && $2 == "screenshot" { print $3 }' "$lines"); do
  if [ ! -s "$out/$shot" ]; then
    echo "$(basename "$script"): screenshot $shot was not saved"
    missing=1
  fi
done
exit $missing
