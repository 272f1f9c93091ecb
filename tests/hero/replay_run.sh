#!/bin/sh
# Replays an input file in the real game from "Main" with a fixed seed, on a save directory of its own
# that starts with the given save file, and checks the run the save file records at its end: the record
# distance (in tiles) lies in [MIN_TILES, MAX_TILES], and each further piece of text is in the file.
#   replay_run.sh GRONDEL INPUT FRAMES SAVE_TEXT MIN_TILES MAX_TILES [EXPECTED...]
# Nothing is drawn; with GRONDEL_REPLAY_SHOTS=DIR every 6th frame is, and written into DIR.
set -u
. "$(dirname "$0")/../support/save_checks.sh"
grondel=$1 input=$2 frames=$3 save=$4 min=$5 max=$6
shift 6
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '%s' "$save" > "$dir/grondel.dat"
shots="--no-draw"
if [ -n "${GRONDEL_REPLAY_SHOTS:-}" ]; then
  mkdir -p "$GRONDEL_REPLAY_SHOTS"
  shots="--draw-only-shots --window 640x360 --screenshot-every 6 $GRONDEL_REPLAY_SHOTS"
fi
# shellcheck disable=SC2086
"$grondel" --scene Main --seed 1 --data-dir "$dir" --input "$input" --frames "$frames" $shots \
  > "$dir/log" 2>&1 || { cat "$dir/log"; exit 1; }
status=0
tiles=$(sed -n 's/.*"recordRunTilesTraveled":\([0-9]*\).*/\1/p' "$dir/grondel.dat")
if [ -z "$tiles" ]; then
  echo "the save file holds no record distance: the run did not end"
  status=1
elif [ "$tiles" -lt "$min" ] || [ "$tiles" -gt "$max" ]; then
  echo "the run ended after $tiles tiles, not between $min and $max"
  status=1
fi
save_holds "$dir/grondel.dat" "$@" || status=1
[ $status -eq 0 ] || { grep -v "render: wrote" "$dir/log"; cat "$dir/grondel.dat"; echo; }
exit $status
