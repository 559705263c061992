#!/usr/bin/env bash
# Plays a script, then moves every pond's summon date back by SECONDS, as if the game had been
# closed that long, starts the game again on the same save folder and checks that the exit
# summary of the second run contains every expected fragment.
# Usage: restart-away-check.sh TIMESERVER GAME SAVETOOL SCRIPT SECONDS FRAGMENT...
set -euo pipefail
server=$1; game=$2; savetool=$3; script=$4; away=$5; shift 5
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
MIREWICK_TEST_DATA_DIR="$data" "$here/run-with-timeserver.sh" "$server" "$game" --headless --realtime --skip-tutorial \
  --script "$script" --screenshot "$data/first-run.png" >/dev/null
# Dates are ticks of 100 ns in the string file: "Player_Pond_Last_Modify_Date_Data_Key_IDX:0": "6393…",
moved=0
while IFS= read -r line; do
  if [[ $line =~ \"(Player_Pond_Last_Modify_Date_Data_Key_IDX:[0-9]+)\":\ \"([0-9]+)\" ]]; then
    key=${BASH_REMATCH[1]}
    ticks=$(( BASH_REMATCH[2] - away * 10000000 ))
    "$savetool" set "$data" --string "$key" "$ticks" >/dev/null
    moved=$((moved + 1))
  fi
done < <("$savetool" dump "$data")
if [ "$moved" -eq 0 ]; then
  echo "the first run saved no pond" >&2
  exit 1
fi
summary=$(MIREWICK_TEST_DATA_DIR="$data" "$here/run-with-timeserver.sh" "$server" "$game" --headless --seconds 1 | tail -n 1)
echo "$summary"
for fragment in "$@"; do
  if ! grep -qF -- "$fragment" <<<"$summary"; then
    echo "missing after restart: $fragment" >&2
    exit 1
  fi
done
