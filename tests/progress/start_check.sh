#!/bin/sh
# The program's own start (the loading screen, not a scene named on the command line) on a damaged save
# file and a good backup: the progress is there before the first scene. The damaged file is reported
# before the loading screen opens and the backup's record is played; F11 pressed on the loading screen
# switches the full screen and saves it on that record, and the backup is left as it was. The run stops
# before "Main" would open.
#   start_check.sh GRONDEL INPUT
set -u
grondel=$1 input=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '{"coins":' > "$dir/grondel.dat"
printf '{"coins":123,"jumpLevel":1}' > "$dir/grondel.bak"
"$grondel" --no-draw --seed 1 --frames 30 --data-dir "$dir" --input "$input" > "$dir/log" 2>&1 || {
  cat "$dir/log"; exit 1; }
status=0
fail() { echo "$1"; status=1; }
warning=$(grep -n "the saved progress is damaged and is deleted: .*grondel.dat: not valid JSON" "$dir/log" | cut -d: -f1)
loading=$(grep -n 'scene "Loading"' "$dir/log" | cut -d: -f1)
[ -n "$warning" ] || fail "no warning names the damaged file"
[ -n "$loading" ] || fail "the loading screen did not open"
[ -n "$warning" ] && [ -n "$loading" ] && [ "$warning" -lt "$loading" ] || fail "the save was not read before the first scene"
grep -q 'scene "Main"' "$dir/log" && fail "the run reached \"Main\": F11 was not pressed on the loading screen"
grep -q '"coins":123,' "$dir/grondel.dat" && grep -q '"jumpLevel":1,' "$dir/grondel.dat" ||
  fail "the saved record is not the backup's"
grep -q '"fullscreen":true' "$dir/grondel.dat" || fail "F11 on the loading screen was not saved"
[ "$(cat "$dir/grondel.bak")" = '{"coins":123,"jumpLevel":1}' ] || fail "the backup changed"
if [ $status -ne 0 ]; then
  cat "$dir/log"
  cat "$dir/grondel.dat" 2>/dev/null
fi
exit $status
