#!/usr/bin/env bash
# Plays a script, starts the game again on the same save folder and checks that the exit
# summary of the second run contains every expected fragment. The first run keeps pace with the
# wall clock, as a player would, so the dates it saves are not ahead of the next start; it draws
# off screen, so the script's screenshots are taken (relative to the working folder).
# Usage: restart-check.sh TIMESERVER GAME SCRIPT FRAGMENT...
set -euo pipefail
server=$1; game=$2; script=$3; shift 3
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
MIREWICK_TEST_DATA_DIR="$data" "$here/run-with-timeserver.sh" "$server" "$game" --headless --realtime --skip-tutorial \
  --script "$script" --screenshot "$data/first-run.png" >/dev/null
summary=$(MIREWICK_TEST_DATA_DIR="$data" "$here/run-with-timeserver.sh" "$server" "$game" --headless --seconds 1 | tail -n 1)
echo "$summary"
for fragment in "$@"; do
  if ! grep -qF -- "$fragment" <<<"$summary"; then
    echo "missing after restart: $fragment" >&2
    exit 1
  fi
done
