#!/bin/sh
# Plays a seeded headless run with the automatic player and records it, then replays the recording with
# no player on a fresh save directory: the run must end (a new player's first run ends at the first pit)
# and the replay in the same state (the last frame's picture, the save file), and the player must have
# attacked. Only the last frame of each run is drawn.
#   autoplay_replay.sh GRONDEL SKILL FRAMES
set -u
grondel=$1 skill=$2 frames=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/played" "$dir/replayed"
"$grondel" --draw-only-shots --scene Main --seed 11 --frames "$frames" --data-dir "$dir/played" \
  --autoplay --skill "$skill" --autoplay-runs 1 --record "$dir/run.input" --screenshot "$dir/played.png" \
  > "$dir/played.log" 2>&1 || { cat "$dir/played.log"; exit 1; }
"$grondel" --draw-only-shots --scene Main --seed 11 --frames "$frames" --data-dir "$dir/replayed" \
  --input "$dir/run.input" --screenshot "$dir/replayed.png" \
  > "$dir/replayed.log" 2>&1 || { cat "$dir/replayed.log"; exit 1; }
status=0
if ! grep -q "touch down 2" "$dir/run.input"; then
  echo "the player never attacked"
  status=1
fi
if ! cmp -s "$dir/played.png" "$dir/replayed.png"; then
  echo "the replay's last frame differs from the run's"
  status=1
fi
if ! grep -q "autoplay: run 1 .* ended after [0-9]* tiles" "$dir/played.log" || [ ! -f "$dir/played/grondel.dat" ]; then
  echo "the run did not end in $frames frames"
  status=1
elif ! cmp -s "$dir/played/grondel.dat" "$dir/replayed/grondel.dat"; then
  echo "the replay's save file differs from the run's"
  status=1
fi
if [ $status -ne 0 ]; then
  cat "$dir/played.log" "$dir/run.input"
  cat "$dir/played/grondel.dat" "$dir/replayed/grondel.dat" 2>/dev/null
fi
exit $status
