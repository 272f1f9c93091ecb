#!/bin/sh
# Replays an input file in the real game from "Main" on a save directory of its own that starts with the
# given save file, then checks that the game came back to "Main" and that the save file holds each of the
# expected pieces of text. Nothing is drawn.
#   replay_check.sh GRONDEL INPUT FRAMES SAVE_TEXT EXPECTED...
set -u
. "$(dirname "$0")/../support/save_checks.sh"
grondel=$1 input=$2 frames=$3 save=$4
shift 4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '%s' "$save" > "$dir/grondel.dat"
"$grondel" --no-draw --scene Main --data-dir "$dir" --input "$input" --frames "$frames" > "$dir/log" 2>&1 || { cat "$dir/log"; exit 1; }
status=0
if [ "$(grep -c 'scene "Main"' "$dir/log")" -lt 2 ]; then
  echo "the game did not come back to the main scene"
  status=1
fi
save_holds "$dir/grondel.dat" "$@" || status=1
[ $status -eq 0 ] || { cat "$dir/log"; cat "$dir/grondel.dat"; }
exit $status
