#!/usr/bin/env bash
# Plays a script, starts the game again on the same save folder and checks that the exit
# summary of the second run contains every expected fragment. The first run keeps pace with the
# wall clock, as a player would, so the dates it saves are not ahead of the next start; it draws
# off screen, so the script's screenshots are taken (relative to the working folder).
# With MIREWICK_AWAY_SECONDS and MIREWICK_SAVE_TOOL (the save tool) set, every pond's summon date
# is moved back that far between the runs, as if the game had been closed that long.
# Usage: restart-check.sh [--new-player] [--then SCRIPT] [--days-later N] [--away SECONDS]
#                         [--save-tool BIN --set-int KEY VALUE]... TIMESERVER GAME SCRIPT FRAGMENT...
#   --new-player   the first run starts as a player's very first start does, without
#                  --skip-tutorial
#   --then SCRIPT  the second run plays SCRIPT (which must pass) instead of only starting
#   --days-later N the time service of the second run reports a time N days later
#   --away SECONDS and that many seconds later again (negative: the clock went back)
#   --set-int      changes an integer of the save between the runs with the save tool, as a
#                  feature not built yet would have (a milestone raising a building's level cap)
set -euo pipefail
first_flags=(--skip-tutorial)
then_script=""
days_later=0
away=0
save_tool=""
set_ints=()
while [ $# -gt 0 ]; do
  case $1 in
    --new-player) first_flags=(); shift ;;
    --then) then_script=$2; shift 2 ;;
    --days-later) days_later=$2; shift 2 ;;
    --away) away=$2; shift 2 ;;
    --save-tool) save_tool=$2; shift 2 ;;
    --set-int) set_ints+=("$2" "$3"); shift 3 ;;
    *) break ;;
  esac
done
server=$1; game=$2; script=$3; shift 3
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
config=$(mktemp -d)
trap 'rm -rf "$data" "$config"' EXIT
MIREWICK_TEST_DATA_DIR="$data" MIREWICK_TEST_CONFIG_HOME="$config" "$here/run-with-timeserver.sh" "$server" "$game" --headless --realtime \
  ${first_flags[@]+"${first_flags[@]}"} --script "$script" --screenshot "$data/first-run.png" >/dev/null
if [ -n "${MIREWICK_AWAY_SECONDS:-}" ]; then
  # Dates are ticks of 100 ns in the string file: "Player_Pond_Last_Modify_Date_Data_Key_IDX:0": "6393…",
  moved=0
  while IFS= read -r line; do
    if [[ $line =~ \"(Player_Pond_Last_Modify_Date_Data_Key_IDX:[0-9]+)\":\ \"([0-9]+)\" ]]; then
      ticks=$(( BASH_REMATCH[2] - MIREWICK_AWAY_SECONDS * 10000000 ))
      "$MIREWICK_SAVE_TOOL" set "$data" --string "${BASH_REMATCH[1]}" "$ticks" >/dev/null
      moved=$((moved + 1))
    fi
  done < <("$MIREWICK_SAVE_TOOL" dump "$data")
  [ "$moved" -gt 0 ] || { echo "the first run saved no pond" >&2; exit 1; }
fi
for ((i = 0; i < ${#set_ints[@]}; i += 2)); do
  "$save_tool" set "$data" --int "${set_ints[i]}" "${set_ints[i + 1]}" >/dev/null
done
second_flags=(--seconds 1)
if [ -n "$then_script" ]; then
  second_flags=(--script "$then_script" --screenshot "$data/second-run.png")
fi
summary=$(MIREWICK_TEST_DATA_DIR="$data" MIREWICK_TEST_CONFIG_HOME="$config" MIREWICK_TIME_OFFSET=$((days_later * 86400 + away)) \
  "$here/run-with-timeserver.sh" "$server" "$game" --headless "${second_flags[@]}" | tail -n 1)
echo "$summary"
for fragment in "$@"; do
  if ! grep -qF -- "$fragment" <<<"$summary"; then
    echo "missing after restart: $fragment" >&2
    exit 1
  fi
done
