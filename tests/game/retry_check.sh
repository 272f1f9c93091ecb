#!/bin/sh
# The retry, measured with the automatic player: from the frame its first run ends (game over) to the frame
# its second run begins (StartRun) there are at most MAX_FRAMES frames of 1/60 s. The player taps to restart
# once it has read the end-of-run board, and Play a reaction time after the main menu's fade has cleared.
#   retry_check.sh GRONDEL SKILL SEED MAX_FRAMES
set -u
grondel=$1 skill=$2 seed=$3 max=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$grondel" --headless --no-draw --scene Main --seed "$seed" --data-dir "$dir" --autoplay --skill "$skill" \
  --autoplay-runs 2 --frames 12000 > "$dir/log" 2>&1 || { cat "$dir/log"; exit 1; }
ended=$(sed -n 's/.*autoplay: run 1 (.*) ended after .* at frame \([0-9]*\).*/\1/p' "$dir/log")
started=$(sed -n 's/.*run: started at frame \([0-9]*\).*/\1/p' "$dir/log" | sed -n 2p)
if [ -z "$ended" ] || [ -z "$started" ]; then
  echo "the log holds no end of a first run and start of a second"
  cat "$dir/log"
  exit 1
fi
frames=$((started - ended))
echo "retry: the next run began $frames frames after the last one ended"
if [ "$frames" -gt "$max" ]; then
  echo "more than $max frames"
  exit 1
fi
