#!/bin/sh
# Plays a run of the real game from its start on an empty save directory with a fixed seed, by the input
# file: Play, a run that ends, a tap that restarts. Checks that the game opened "Main" again after the
# restart and that the save file holds the run: its distance both as the record and as the lifetime
# total (the only run so far), and as many coins in the lifetime total as to spend. Nothing is drawn.
#   end_of_run_check.sh GRONDEL INPUT FRAMES
set -u
grondel=$1 input=$2 frames=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$grondel" --no-draw --seed 1 --data-dir "$dir" --input "$input" --frames "$frames" > "$dir/log" 2>&1 || { cat "$dir/log"; exit 1; }
field() { sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p" "$dir/grondel.dat"; }
status=0
if [ "$(grep -c 'scene "Main"' "$dir/log")" -lt 2 ]; then
  echo "the restart did not open the main scene again"
  status=1
fi
if [ ! -f "$dir/grondel.dat" ]; then
  echo "no save file: the run did not end"
  status=1
else
  record=$(field recordRunTilesTraveled) total=$(field tilesTraveled)
  if [ -z "$record" ] || [ "$record" -le 0 ] || [ "$record" != "$total" ]; then
    echo "the run's distance is not saved: record $record, lifetime $total"
    status=1
  fi
  if [ "$(field coins)" != "$(field totalCoins)" ]; then
    echo "the coins to spend and the lifetime coins differ after one run"
    status=1
  fi
fi
[ $status -eq 0 ] || { cat "$dir/log"; cat "$dir/grondel.dat" 2>/dev/null; }
exit $status
