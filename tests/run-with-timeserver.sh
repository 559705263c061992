#!/usr/bin/env bash
# Runs the game against a real server-time service on an ephemeral loopback port, in a fresh
# data folder. Usage: run-with-timeserver.sh TIMESERVER GAME [game options...]
# With MIREWICK_TIME_OFFSET set, the service reports the time that many seconds ahead.
set -euo pipefail
server_bin=$1; game_bin=$2; shift 2
work=$(mktemp -d)
"$server_bin" --host 127.0.0.1 --port 0 --port-file "$work/port" \
  ${MIREWICK_TIME_OFFSET:+--offset-seconds "$MIREWICK_TIME_OFFSET"} &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 1 200); do
  [ -s "$work/port" ] && break
  sleep 0.05
done
[ -s "$work/port" ] || { echo "time service did not start" >&2; exit 1; }
"$game_bin" --data-dir "${MIREWICK_TEST_DATA_DIR:-$work/data}" --time-url "http://127.0.0.1:$(cat "$work/port")" "$@"
