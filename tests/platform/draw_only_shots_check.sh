#!/bin/sh
# --draw-only-shots draws the very pictures of a run that draws every frame: the world of "Main" scrolls
# through its environments, a screenshot every 100 frames and one of the last frame of a run that quits
# at frame 250 (by its input file, before the frame count). Each picture of the run that drew only those
# frames is byte for byte the fully drawn run's, and the pictures differ from one another (the world moved),
# so that a stale or empty picture cannot pass.
#   draw_only_shots_check.sh GRONDEL
set -u
grondel=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '249 quit\n' > "$dir/quit.input"
run() {
  mkdir -p "$dir/$1/save"
  "$grondel" "$2" --scene WorldTour --seed 5 --frames 400 --data-dir "$dir/$1/save" --input "$dir/quit.input" \
    --screenshot-every 100 "$dir/$1" --screenshot "$dir/$1/last.png" > "$dir/$1.log" 2>&1 || { cat "$dir/$1.log"; exit 1; }
}
run drawn --headless
run kept --draw-only-shots
status=0
for shot in frame_000100.png frame_000200.png last.png; do
  if [ ! -s "$dir/kept/$shot" ]; then
    echo "--draw-only-shots wrote no $shot"
    status=1
  elif ! cmp -s "$dir/drawn/$shot" "$dir/kept/$shot"; then
    echo "$shot differs from the fully drawn run's"
    status=1
  fi
done
[ ! -f "$dir/kept/frame_000300.png" ] || { echo "the run went on past its quit"; status=1; }
if cmp -s "$dir/drawn/frame_000100.png" "$dir/drawn/frame_000200.png" || cmp -s "$dir/drawn/frame_000200.png" "$dir/drawn/last.png"; then
  echo "the world did not move between the pictures"
  status=1
fi
[ $status -eq 0 ] || cat "$dir/drawn.log" "$dir/kept.log"
exit $status
