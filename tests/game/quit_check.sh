#!/bin/sh
# Replays an input file that quits in the middle of a run, in the real game from "Main" with seed 1 and
# without drawing, on a save directory of its own that starts with the given save file; then checks that
# the run was counted as a game over counts it and written exactly once (the backup still holds the
# starting save), that its ending was not played, and that the save file holds each expected piece.
#   quit_check.sh GRONDEL INPUT FRAMES SAVE_TEXT EXPECTED...
set -u
. "$(dirname "$0")/../support/save_checks.sh"
grondel=$1 input=$2 frames=$3 save=$4
shift 4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '%s' "$save" > "$dir/grondel.dat"
"$grondel" --headless --no-draw --scene Main --seed 1 --data-dir "$dir" --input "$input" --frames "$frames" \
  > "$dir/log" 2>&1 || { cat "$dir/log"; exit 1; }
status=0
if ! grep -q "run: quit after" "$dir/log"; then
  echo "the run was not ended by the quit"
  status=1
fi
if grep -q "run: lost\|run: won" "$dir/log"; then
  echo "the run's ending was played before the program ended"
  status=1
fi
if [ "$(cat "$dir/grondel.bak" 2>/dev/null)" != "$save" ]; then
  echo "the run was not saved exactly once (the backup is not the starting save)"
  status=1
fi
save_holds "$dir/grondel.dat" "$@" || status=1
[ $status -eq 0 ] || { cat "$dir/log"; cat "$dir/grondel.dat"; echo; }
exit $status
