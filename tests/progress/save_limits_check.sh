#!/bin/sh
# Plays one run of the real "Main" (the automatic player, no drawing) on save files at the edges of what
# a record can hold, and checks what the player would find afterwards in the save file:
#   - counters at the end of int stay there through a run's coins, kills, obstacles and tiles (they
#     neither wrap to negative numbers nor trip the sanitizer);
#   - a speed level of 0 still moves the world: the run ends and its distance is saved;
#   - levels far above the catalogue's are played as the last ones: the run takes its time (a run at
#     unclamped levels ends in under a second).
#   save_limits_check.sh GRONDEL
set -u
grondel=$1
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
status=0
huge=1000000
levels=""
for skill in speed lives fury bonus attack1 attack2 attack3 attack4 jump jumpAttack doubleJumpAttack rollAttack; do
  levels="$levels\"${skill}Level\":$huge,"
done
max=2147483647

# play NAME SAVE: one run from that save file; the log and the file stay in $top/NAME.
play() {
  dir="$top/$1"
  mkdir -p "$dir"
  printf '%s' "$2" > "$dir/grondel.dat"
  "$grondel" --headless --no-draw --seed 1 --scene Main --autoplay --skill good --autoplay-runs 1 \
    --frames 20000 --data-dir "$dir" > "$dir/log" 2>&1
  code=$?
  if [ $code -ne 0 ]; then
    echo "$1: exit code $code"
    tail -n 30 "$dir/log"
    status=1
  fi
}
field() { sed -n "s/.*\"$2\":\(-\{0,1\}[0-9]*\).*/\1/p" "$top/$1/grondel.dat"; }
expect() {
  if [ "$(field "$1" "$2")" != "$3" ]; then
    echo "$1: $2 is $(field "$1" "$2"), expected $3"
    status=1
  fi
}

play counters "{\"coins\":$max,\"totalCoins\":$max,\"killedEnemies\":$max,\"destroyedObstacles\":$max,\"tilesTraveled\":$max}"
for counter in coins totalCoins killedEnemies destroyedObstacles tilesTraveled; do expect counters $counter $max; done

play speed0 '{"speedLevel":0}'
record=$(field speed0 recordRunTilesTraveled)
if [ -z "$record" ] || [ "$record" -le 0 ]; then
  echo "speed0: the world did not move (record distance '$record')"
  status=1
fi

play huge "{${levels}\"coins\":0}"
seconds=$(sed -n 's/.*run: [a-z]* after [0-9]* tiles in \([0-9]*\)\..*/\1/p' "$top/huge/log")
if [ -z "$seconds" ] || [ "$seconds" -lt 20 ]; then
  echo "huge: the run lasted '$seconds' s: levels beyond the catalogue were not clamped"
  grep "run:" "$top/huge/log"
  status=1
fi
expect huge speedLevel $huge  # the record keeps what it held

exit $status
