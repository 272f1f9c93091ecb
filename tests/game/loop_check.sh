#!/bin/sh
# The whole loop of the game through the real program, on one save directory: a new player's first run
# (the automatic player) earns coins; in the tent he buys the jump; in the next run he jumps; the board of
# deeds shows the lifetime figures of both runs. The save file is checked after every step.
#   loop_check.sh GRONDEL SOURCE_DIR
set -u
grondel=$1 source=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
save=$dir/save
mkdir "$save"
status=0
fail() { echo "$*"; status=1; }
# An integer field of the save file.
field() { sed -n "s/.*\"$1\":\(-\{0,1\}[0-9]*\).*/\1/p" "$save/grondel.dat"; }
expect() { [ "$(field "$1")" = "$2" ] || fail "$3: $1 is $(field "$1"), not $2"; }
# Jump presses in a recording: the automatic player jumps with its left thumb (touch 1) at a quarter of the
# screen's width.
jumps() { grep -c ' touch down 1 320 ' "$1"; }
play() {
  "$grondel" --headless --no-draw --scene Main --seed 3 --frames 20000 --data-dir "$save" --autoplay --skill good \
    --autoplay-runs 1 --record "$dir/$1.input" > "$dir/$1.log" 2>&1 || { cat "$dir/$1.log"; exit 1; }
  sed -n 's/.*autoplay: run 1 (good) ended after \([0-9]*\) tiles.*/\1/p' "$dir/$1.log"
}
jump_cost=$(sed -n 's/.*"levels": \[{"name": "Jump", "cost": \([0-9]*\)}.*/\1/p' "$source/data/templates/GameData.json")
[ -n "$jump_cost" ] || { echo "no cost of the first jump level in the catalogue"; exit 1; }

# 1. A new player's first run: he cannot jump yet, and he earns at least the jump's price.
tiles1=$(play run1)
[ -f "$save/grondel.dat" ] || { echo "the first run wrote no save file"; cat "$dir/run1.log"; exit 1; }
[ -n "$tiles1" ] && [ "$tiles1" -gt 0 ] || fail "the first run did not end in the log"
coins1=$(field coins) kills1=$(field killedEnemies) broken1=$(field destroyedObstacles)
expect totalCoins "$coins1" "after the first run"
expect tilesTraveled "$tiles1" "after the first run"
expect recordRunTilesTraveled "$tiles1" "after the first run"
expect jumpLevel 0 "after the first run"
[ "$coins1" -ge "$jump_cost" ] || fail "the first run earned $coins1 coins, less than the jump's $jump_cost"
[ $((kills1 + broken1)) -gt 0 ] || fail "the first run broke nothing"
[ "$(jumps "$dir/run1.input")" -eq 0 ] || fail "the player jumped before the jump was bought"

# 2. The tent: the first jump level is bought and paid, and the game comes back to the main menu.
"$grondel" --headless --scene Main --data-dir "$save" --input "$source/tests/game/buy_jump.input" --frames 300 \
  > "$dir/tent.log" 2>&1 || { cat "$dir/tent.log"; exit 1; }
grep -q 'scene "Skills Menu"' "$dir/tent.log" || fail "the tent was not reached"
[ "$(grep -c 'scene "Main"' "$dir/tent.log")" -ge 2 ] || fail "the game did not come back from the tent"
expect jumpLevel 1 "after the purchase"
expect coins $((coins1 - jump_cost)) "after the purchase"
expect totalCoins "$coins1" "after the purchase"
expect tilesTraveled "$tiles1" "after the purchase"

# 3. The next run: the player now jumps, and the run adds to the lifetime figures.
tiles2=$(play run2)
[ -n "$tiles2" ] && [ "$tiles2" -gt 0 ] || fail "the second run did not end in the log"
[ "$(jumps "$dir/run2.input")" -gt 0 ] || fail "the player never jumped in the run after the purchase"
expect jumpLevel 1 "after the second run"
expect tilesTraveled $((tiles1 + tiles2)) "after the second run"
expect recordRunTilesTraveled $((tiles1 > tiles2 ? tiles1 : tiles2)) "after the second run"
total2=$(field totalCoins)
[ "$total2" -gt "$coins1" ] || fail "the second run earned nothing"
expect coins $((coins1 - jump_cost + total2 - coins1)) "after the second run"
[ "$(field killedEnemies)" -ge "$kills1" ] || fail "the kills went down"

# 4. The board of deeds shows the lifetime figures of the save file (distances in metres, 1.5 a tile,
#    halves to even), and only reads it.
cp "$save/grondel.dat" "$dir/before_info.dat"
"$grondel" --headless --scene "Info Menu" --data-dir "$save" --frames 120 --screenshot "$dir/info.png" \
  > "$dir/info.log" 2>&1 || { cat "$dir/info.log"; exit 1; }
metres() { awk -v t="$1" 'BEGIN { n = t * 3; q = int(n / 2); if (n % 2 == 1 && q % 2 == 1) q++; print q }'; }
shown="info menu: coins $(field coins), total coins $total2, enemies $(field killedEnemies), obstacles $(field destroyedObstacles), distance $(metres "$(field tilesTraveled)"), record $(metres "$(field recordRunTilesTraveled)"), multiplier ×$(field maxMultiplier)"
grep -qF "$shown" "$dir/info.log" || { fail "the board does not show the save's figures: expected"; echo "  $shown"; grep 'info menu:' "$dir/info.log"; }
[ -s "$dir/info.png" ] || fail "no picture of the board"
cmp -s "$save/grondel.dat" "$dir/before_info.dat" || fail "the board changed the save file"

if [ $status -ne 0 ]; then
  cat "$dir/run1.log" "$dir/tent.log" "$dir/run2.log"
  cat "$save/grondel.dat"
fi
exit $status
