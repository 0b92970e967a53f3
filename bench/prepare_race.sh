#!/usr/bin/env bash
# Prepares a data directory holding a Race game saved at rest: a first game in a real window
# (under Xvfb when run as a script), its help pictures closed by their Next and Done buttons,
# the swap board chosen, a few seconds at rest; closing the window saves the game. Then
# `lumora --data-dir DIR --start race` goes straight on with that board and its clock.
# Usage: bench/prepare_race.sh DIR [build dir]   (idle_xvfb.sh sources it for prepare_race)

# Clicks the window of process $1 at the canvas pixel ($2, $3) of the 640 x 960 canvas.
click_window() {
    local window
    window=$(xdotool search --sync --onlyvisible --pid "$1" | head -1)
    xdotool mousemove --window "$window" "$2" "$3" click 1
}

# prepare_race DIR BUILD: the game saved at rest into DIR (which must exist).
prepare_race() {
    local data=$1 build=$2 game
    "$build/lumora" --data-dir "$data" --start race,swap --seed 1 >>"$data/log" 2>&1 &
    game=$!
    sleep 2
    click_window "$game" 520 800  # Next: design point (260, 80)
    sleep 1
    click_window "$game" 520 800  # Done, in the same place
    sleep 6                       # the control type pressed, "Ready", the board at rest
    kill -TERM "$game"
    wait "$game" || true
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -euo pipefail
    cd "$(dirname "$0")/.."
    data=${1:?usage: bench/prepare_race.sh DIR [build dir]}
    mkdir -p "$data"
    source bench/xvfb_common.sh
    prepare_race "$data" "${2:-build}"
    grep -q 'saveGameState' "$data/log" && echo "prepared: $data"
fi
