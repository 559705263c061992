#!/usr/bin/env bash
# Runs the game against a real server-time service on an ephemeral loopback port, in a fresh
# data folder, with a config folder of its own (no settings or preferences of the person running
# the tests). Usage: run-with-timeserver.sh TIMESERVER GAME [game options...]
# MIREWICK_TEST_DATA_DIR and MIREWICK_TEST_CONFIG_HOME name the folders to use instead, so that
# two runs can share them. With MIREWICK_TIME_OFFSET set, the service reports the time that many
# seconds ahead. With MIREWICK_TEST_COLLECT_FILE set, the service also collects analytics events
# into that file and the game posts them there (--analytics http).
set -euo pipefail
server_bin=$1; game_bin=$2; shift 2
work=$(mktemp -d)
collect=()
[ -n "${MIREWICK_TEST_COLLECT_FILE:-}" ] && collect=(--collect-file "$MIREWICK_TEST_COLLECT_FILE")
"$server_bin" --host 127.0.0.1 --port 0 --port-file "$work/port" \
  ${MIREWICK_TIME_OFFSET:+--offset-seconds "$MIREWICK_TIME_OFFSET"} ${collect[@]+"${collect[@]}"} &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 1 200); do
  [ -s "$work/port" ] && break
  sleep 0.05
done
[ -s "$work/port" ] || { echo "time service did not start" >&2; exit 1; }
export XDG_CONFIG_HOME="${MIREWICK_TEST_CONFIG_HOME:-$work/config}"
analytics=()
if [ -n "${MIREWICK_TEST_COLLECT_FILE:-}" ]; then
  analytics=(--analytics http --analytics-url "http://127.0.0.1:$(cat "$work/port")/brindlepot/collect")
fi
"$game_bin" --data-dir "${MIREWICK_TEST_DATA_DIR:-$work/data}" --time-url "http://127.0.0.1:$(cat "$work/port")" \
  ${analytics[@]+"${analytics[@]}"} "$@"
