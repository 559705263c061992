#!/usr/bin/env bash
# Opens one panel of tests/layout/panels.txt in a headless game of the given window size and reads
# its layout; the picture is left in the working folder as NAME.png.
# Usage: check-panel.sh TIMESERVER GAME PANEL SIZE [VARIANT]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
server_bin=$1; game_bin=$2; panel=$3; size=$4; variant=${5:-}

# The fields of a table line, trimmed: field FILE NAME INDEX
field() {
  awk -F'|' -v name="$2" -v index_="$3" '
    /^[ \t]*(#|$)/ { next }
    { key = $1; gsub(/^[ \t]+|[ \t]+$/, "", key) }
    key == name { value = $index_; gsub(/^[ \t]+|[ \t]+$/, "", value); print value; found = 1; exit }
    END { if (!found) exit 1 }' "$1"
}

root=$(field "$here/panels.txt" "$panel" 2) || { echo "no panel '$panel' in panels.txt" >&2; exit 2; }
steps=$(field "$here/panels.txt" "$panel" 3)
start=$(field "$here/panels.txt" "$panel" 4 || true)
# A new player's panels show only while the opening tutorial runs; the rest are looked at in a
# town that skipped it.
game=(--skip-tutorial)
[ "$start" = "tutorial" ] && game=()
options=()
if [ -n "$variant" ]; then
  variant_options=$(field "$here/variants.txt" "$variant" 2) ||
    { echo "no variant '$variant' in variants.txt" >&2; exit 2; }
  read -r -a options <<<"$variant_options"
fi

# Named after the panel, so that the game's messages name it.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script="$work/$panel.script"
{
  echo "# $panel, opened as tests/layout/panels.txt says, once the town has settled"
  echo "wait 0.5"
  IFS=',' read -r -a lines <<<"$steps"
  for line in "${lines[@]}"; do
    line=$(echo "$line" | sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//')
    if [[ $line == @* ]]; then
      read -r -a words <<<"${line#@}"
      file="$here/steps/${words[0]}.script"
      [ -f "$file" ] || { echo "$panel: no steps file ${words[0]}.script" >&2; exit 2; }
      text=$(cat "$file")
      for i in $(seq 1 $((${#words[@]} - 1))); do
        text=${text//\$$i/${words[$i]}}
      done
      echo "$text"
    else
      echo "$line"
    fi
  done
  echo "wait-for $root visible 10"
  # Pictures first, so that a panel that fails can be looked at.
  echo "wait 0.6"
  echo "screenshot $panel.png"
  echo "expect-layout $root"
  echo "quit"
} >"$script"

"$here/../run-with-timeserver.sh" "$server_bin" "$game_bin" --headless "${game[@]}" --window "$size" \
  --script "$script" "${options[@]}"
