#!/usr/bin/env bash
# Plays the guest panel in one language on a town far enough on to sell the Guest Lodge. The
# pictures land in the working folder.
# Usage: locale-guests-check.sh TIMESERVER GAME SAVETOOL LANGUAGE SCRIPT
set -euo pipefail
server=$1; game=$2; savetool=$3; language=$4; script=$5
source "$(dirname "$0")/lodge-town.sh"
prepare_lodge_town --skip-tutorial --language "$language"
play --skip-tutorial --language "$language" --script "$script" --screenshot last-frame.png
