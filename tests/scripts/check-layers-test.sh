#!/usr/bin/env bash
# Runs scripts/check-layers on small made-up trees: every way of breaking the layers is reported
# with its file, line and rule, allowed couplings and the app pass, and the exit code tells.
# Usage: check-layers-test.sh CHECK_LAYERS
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# file PATH LINES...: writes a source file under the made-up tree.
file() { local path="$work/src/$1"; shift; mkdir -p "$(dirname "$path")"; printf '%s\n' "$@" >"$path"; }

mkdir -p "$work/scripts"
cat >"$work/scripts/layers.allow" <<'ALLOW'
# comments and blank lines are skipped

shop world/Grid.h
core/Events.h ui/Text.h
* persistence/Price.h
ALLOW

file engine/Scene.h '#pragma once' '#include <vector>' '#include "engine/Math.h"'
file engine/Bad.cpp '#include "engine/Scene.h"' '#include "core/Events.h"'
file core/Events.h '#include "engine/Scene.h"' '#include "ui/Text.h"' '#include "persistence/Price.h"'
file core/Setup.cpp '#include "core/Events.h"' '  #  include "shop/Shop.h"' '#include "app/Game.h"'
file world/Grid.h '#include "core/Events.h"' '#include "persistence/Price.h"'
file shop/Shop.cpp '#include "world/Grid.h"' '#include "world/Builder.h"' '#include <nlohmann/json.hpp>' '#include "Local.h"'
file app/Game.cpp '#include "shop/Shop.h"' '#include "world/Builder.h"' '#include "core/Setup.h"'

output=$("$check" "$work" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "exit code $status for a tree with broken layers"

expect() {
  grep -qxF -- "$1" <<<"$output" || fail "missing line: $1"
}
expect 'src/engine/Bad.cpp:2: engine may not include core/Events.h: the engine includes only the engine'
expect 'src/core/Setup.cpp:2: core may not include shop/Shop.h: core sits below the subsystems'
expect 'src/core/Setup.cpp:3: core may not include app/Game.h: nothing below the app includes the app'
expect 'src/shop/Shop.cpp:2: shop may not include world/Builder.h: a subsystem includes another only where scripts/layers.allow lists it'
expect 'src/shop/Shop.cpp:4: #include "Local.h" names no folder: includes are written from src/ ("shop/Local.h")'
expect 'check-layers: 5 include(s) break the layers'
[ "$(grep -c 'may not include\|names no folder' <<<"$output")" -eq 5 ] || fail "more offences reported than there are:
$output"

# A folder that is no layer is reported rather than skipped.
file sounds/Mixer.cpp '#include "core/Events.h"'
output=$("$check" "$work" 2>&1)
expect 'src/sounds/Mixer.cpp:1: src/sounds is no known layer: add it to scripts/check-layers'
rm -r "$work/src/sounds"

# Once the offences are gone the tree passes, and an allowance nobody uses is pointed out.
rm "$work/src/engine/Bad.cpp"
file core/Setup.cpp '#include "core/Events.h"'
file shop/Shop.cpp '#include "world/Grid.h"'
echo 'shop ponds/Pond.h' >>"$work/scripts/layers.allow"
output=$("$check" "$work" 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "exit code $status for a tree that respects the layers:
$output"
expect 'check-layers: every include respects the layers'
expect 'note: scripts/layers.allow:6: "shop ponds/Pond.h" is no longer needed'

# A malformed allowance stops the check.
echo 'shop' >>"$work/scripts/layers.allow"
output=$("$check" "$work" 2>&1)
status=$?
[ "$status" -eq 2 ] || fail "exit code $status for a malformed allow list"
expect 'scripts/layers.allow:7: expected "INCLUDER INCLUDED", got: shop'

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed; the last output was:"
  echo "$output"
  exit 1
fi
echo "check-layers behaves"
