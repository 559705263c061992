#!/usr/bin/env bash
# Plays the guest panel in one language on a town far enough on to sell the Guest Lodge. The
# pictures land in the working folder.
# Usage: locale-guests-check.sh TIMESERVER GAME SAVETOOL LANGUAGE SCRIPT
set -euo pipefail
server=$1; game=$2; savetool=$3; language=$4; script=$5
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
config=$(mktemp -d)
trap 'rm -rf "$data" "$config"' EXIT
run() {
  MIREWICK_TEST_DATA_DIR="$data" MIREWICK_TEST_CONFIG_HOME="$config" "$here/run-with-timeserver.sh" \
    "$server" "$game" --headless --skip-tutorial --language "$language" "$@"
}
# A town that has reached eleven milestones, with Pebbles for the lodge.
run --seconds 1 >/dev/null
"$savetool" set "$data" --int Milestone_Save_ID_00 11 >/dev/null
"$savetool" set "$data" --int Player_Pebbles_Data_Key 20000 >/dev/null
run --script "$script" --screenshot last-frame.png
