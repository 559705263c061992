#!/usr/bin/env bash
# Plays the guest scenario on a town far enough on to sell the Guest Lodge, then starts the game
# again and plays the rest of the guest's visit: a guest called before the restart comes after its
# delay on the time service's clock, stays and leaves, and its leave reward is claimed.
# Usage: guests-check.sh TIMESERVER GAME SAVETOOL FIRST_SCRIPT THEN_SCRIPT
set -euo pipefail
server=$1; game=$2; savetool=$3; first=$4; then_script=$5
source "$(dirname "$0")/lodge-town.sh"
run() {
  play "$@" | tail -n 1
}
expect() {  # SUMMARY FRAGMENT...
  local summary=$1; shift
  for fragment in "$@"; do
    grep -qF -- "$fragment" <<<"$summary" || { echo "missing: $fragment in $summary" >&2; exit 1; }
  done
}
prepare_lodge_town --skip-tutorial

# Paced to the wall clock, so that the guest's calling time is not ahead of the next start.
summary=$(run --realtime --script "$first" --screenshot "$data/first-run.png")
echo "$summary"
expect "$summary" '"guests":[{"guest":"Hedgehog","mat":["Bread","Bread","",""]}]' '"Bread":0' '"Berry":0'

summary=$(run --script "$then_script" --screenshot "$data/second-run.png")
echo "$summary"
expect "$summary" '"guests":[{"guest":"","mat":["","","",""]}]' '"Bread":0'
