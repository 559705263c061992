#!/usr/bin/env bash
# Runs the path benchmark driver on a map and its scenarios and checks every length against the
# optimal length the scenario file gives (to 1e-3), the line count and the total line.
set -euo pipefail
driver=$1
map=$2
scen=$3
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$driver" "$map" "$scen" >"$out"
awk -v scen="$scen" '
BEGIN {
    n = 0
    while ((getline line < scen) > 0) {
        sub(/\r$/, "", line)
        if (line ~ /^version/ || line ~ /^[ \t]*$/) continue
        split(line, f, /[ \t]+/)
        optimal[n++] = f[9]
    }
    bad = 0
    seen = 0
}
$1 == "total" {
    total = $2
    next
}
{
    if ($1 != seen) { printf "line %d has index %s\n", seen, $1; bad = 1 }
    d = $2 - optimal[seen]
    if (d < 0) d = -d
    if (d > 1e-3) { printf "scenario %d: length %s, optimal %s\n", seen, $2, optimal[seen]; bad = 1 }
    seen++
}
END {
    if (seen != n) { printf "%d scenario lines for %d scenarios\n", seen, n; bad = 1 }
    if (total != n) { printf "total line reports %s scenarios for %d\n", total, n; bad = 1 }
    if (!bad) printf "all %d lengths optimal\n", n
    exit bad
}' "$out"
