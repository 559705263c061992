#!/usr/bin/env bash
# The command line as a player meets it: `--help` of the game and of ./play list the same
# options as the README, without building or a display; bad options are refused with status 2;
# a headless script's `screenshot` lines write their pictures.
# Usage: command-line-check.sh SOURCE_DIR GAME TIMESERVER
set -uo pipefail
src=$1; game=$2; timeserver=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

names_of_help() { grep -o '^  --[a-z-]*' | sed 's/^  --//' | sort; }

# --help needs no display and no data folder.
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work" "$game" --help >"$work/game-help" 2>&1 || fail "mirewick --help exits non-zero"
names_of_help <"$work/game-help" >"$work/game-names"
[ -s "$work/game-names" ] || fail "mirewick --help lists no options"

# ./play --help answers without installing or building: a PATH without cmake or apt proves it.
mkdir -p "$work/bin"
for tool in bash sed grep tr sort printf cat dirname env; do
  p=$(command -v "$tool" 2>/dev/null) && ln -sf "$p" "$work/bin/$tool"
done
env -i PATH="$work/bin" HOME="$work" "$src/play" --help >"$work/play-help" 2>&1 || fail "./play --help fails without cmake: $(cat "$work/play-help")"
names_of_help <"$work/play-help" >"$work/play-names"
diff -u "$work/game-names" "$work/play-names" >&2 || fail "./play --help and mirewick --help list different options"

# The README's settings table names every option and no other.
sed -n '/^## Settings/,/^## /p' "$src/README.md" | grep '^| `' | cut -d'|' -f2 | grep -o '`[a-z-]*`' |
  tr -d '`' | sort >"$work/readme-names"
diff -u "$work/game-names" "$work/readme-names" >&2 || fail "the README's settings table and mirewick --help differ"

# Refusals: a message naming the problem and status 2, before anything starts.
refused() {
  local expected=$1; shift
  env -u DISPLAY HOME="$work" "$game" --data-dir "$work/data" "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  [ "$rc" -eq 2 ] || fail "mirewick $* exits $rc, not 2"
  grep -qF -- "$expected" "$work/err" || fail "mirewick $* does not say \"$expected\": $(cat "$work/err")"
}
refused "unknown option --bogus" --bogus
refused "unknown option --bogus" --headless --bogus=1
refused "Option seconds expects a number of seconds from 0 up, got \"-5\"" --headless --seconds -5
refused "Option seconds expects a number of seconds from 0 up, got \"nan\"" --headless --seconds nan
refused "Option window expects WIDTHxHEIGHT" --window 10x10
refused "Option worker-threads expects auto or a count" --worker-threads 999
refused "Option time-url expects an http:// or https:// address" --time-url brindlepot.com
refused "Option --seconds needs a value" --seconds
refused "Option language expects a language such as de or pt_BR" --language ../etc
refused "Option ads-game-id-android expects a game identifier of 7 digits" --ads-game-id-android 12345
refused "Option ads-service expects normal, skip, fail-init, fail-load or fail-show" --ads-service sometimes

# A headless script's screenshot lines draw offscreen, with or without --screenshot.
printf 'wait 0.5\nscreenshot %s/town.png\nquit\n' "$work" >"$work/shot.script"
"$src/tests/run-with-timeserver.sh" "$timeserver" "$game" --headless --skip-tutorial \
  --script "$work/shot.script" >"$work/out" 2>"$work/err" || fail "the screenshot script failed: $(tail -3 "$work/err")"
[ -s "$work/town.png" ] || fail "a headless script's screenshot line wrote no picture"
head -c 8 "$work/town.png" | grep -q PNG || fail "the script's picture is not a PNG"

[ "$failures" -eq 0 ] && echo "command line: all checks passed"
exit $((failures > 0))
