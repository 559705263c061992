#!/usr/bin/env bash
# Plays the milestones scenario three times and checks where its analytics events went:
#   - posted to the time service's collector (--analytics http): the login event and one
#     "Milestone_Progress" event per milestone reached, with their exact parameter texts;
#   - into analytics.jsonl in the data folder (--analytics file): the same events;
#   - nowhere with analytics off: the collector receives nothing and no file is written;
# and, with the collector out of reach, that the run ends in the same state as the others.
# Usage: analytics-check.sh TIMESERVER GAME SCRIPT
set -euo pipefail
server=$1; game=$2; script=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected=(
  '{"event":"login","params":{}'
  '{"event":"Milestone_Progress","params":{"Milestone_Progression":"Milestone Level 1"}'
  '{"event":"Milestone_Progress","params":{"Milestone_Progression":"Milestone Level 2"}'
)
check_events() {  # FILE WHAT
  local file=$1 what=$2
  [ -f "$file" ] || { echo "$what: no events were written" >&2; exit 1; }
  local count
  count=$(wc -l <"$file")
  [ "$count" -eq "${#expected[@]}" ] || { echo "$what: $count events instead of ${#expected[@]}:" >&2; cat "$file" >&2; exit 1; }
  local i=0
  while IFS= read -r line; do
    case $line in
      "${expected[$i]}"*) ;;
      *) echo "$what: event $((i + 1)) is $line, expected ${expected[$i]}…" >&2; exit 1 ;;
    esac
    i=$((i + 1))
  done <"$file"
}
run() {  # NAME [game options]
  local name=$1; shift
  MIREWICK_TEST_DATA_DIR="$work/$name" "$here/run-with-timeserver.sh" "$server" "$game" --headless \
    --skip-tutorial --script "$script" "$@" | tail -n 1 | sed 's/"now":"[^"]*",//; s/"runtimeSecond":[0-9]*,//'
}

http=$(MIREWICK_TEST_COLLECT_FILE="$work/collected.jsonl" run http)
check_events "$work/collected.jsonl" "collector"
[ ! -e "$work/http/analytics.jsonl" ] || { echo "http: a local file was written too" >&2; exit 1; }

file=$(run file --analytics file)
check_events "$work/file/analytics.jsonl" "analytics.jsonl"

off=$(MIREWICK_TEST_COLLECT_FILE="$work/collected-off.jsonl" run off --analytics off)
[ ! -s "$work/collected-off.jsonl" ] || { echo "off: events reached the collector" >&2; cat "$work/collected-off.jsonl" >&2; exit 1; }
[ ! -e "$work/off/analytics.jsonl" ] || { echo "off: a local file was written" >&2; exit 1; }

# Port 9 on loopback has no listener: every post fails, and nothing else changes.
unreachable=$(run unreachable --analytics http --analytics-url http://127.0.0.1:9/brindlepot/collect)

for other in "$file" "$off" "$unreachable"; do
  [ "$other" = "$http" ] || { printf 'the runs ended differently:\n%s\n%s\n' "$http" "$other" >&2; exit 1; }
done
grep -qF '"milestoneIndex":2' <<<"$http" || { echo "the scenario did not reach two milestones: $http" >&2; exit 1; }
echo "analytics: collector, file and off as expected; $http"
