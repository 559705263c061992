# Sourced by the guest checks: a fresh data and config folder of their own for two or more runs
# of the game, `play` to run it headless against a time service (options follow), and
# `prepare_lodge_town` for a town that has reached eleven milestones, with Pebbles for the lodge.
# Expects `server`, `game` and `savetool` to be set.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
data=$(mktemp -d)
config=$(mktemp -d)
trap 'rm -rf "$data" "$config"' EXIT
play() {
  MIREWICK_TEST_DATA_DIR="$data" MIREWICK_TEST_CONFIG_HOME="$config" "$here/run-with-timeserver.sh" \
    "$server" "$game" --headless "$@"
}
prepare_lodge_town() {  # [game options...]
  play "$@" --seconds 1 >/dev/null
  "$savetool" set "$data" --int Milestone_Save_ID_00 11 >/dev/null
  "$savetool" set "$data" --int Player_Pebbles_Data_Key 20000 >/dev/null
}
