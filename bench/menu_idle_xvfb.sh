#!/usr/bin/env bash
# Idle cost of the main menu and of a resting Race board in a real 640 x 960 window under Xvfb:
# CPU seconds per wall second over `seconds` (from /proc), and the peak resident memory, with
# effects on (the menu's glowing particle clouds and flying cloud sprites, the level's theme) and
# with power saving on (the menu's shaking gems; on the board the hint pulse and shine waves).
# Each run gets a prepared data directory: a profile written by a first headless run (the menu)
# or a Race game saved at rest (bench/prepare_race.sh), with "isPowerSaving" then set in its
# store. Goals: at most 0.08 of a core with effects on, at most 0.03 with power saving; resident
# memory under 34 MB at the menu, 48 MB at the board.
# On a busy machine the figures wander: with `runs` above 1 each is measured that many times
# and the median run (by CPU) is printed.
# Usage: bench/menu_idle_xvfb.sh [build dir] [seconds] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-10}
runs=${3:-1}
source bench/xvfb_common.sh
source bench/prepare_race.sh
command -v sqlite3 >/dev/null || need_tool sqlite3 sqlite3

cpu_seconds() { awk -v tck="$(getconf CLK_TCK)" '{ print ($14 + $15) / tck }' "/proc/$1/stat"; }

# A data directory holding a saved profile (menu) or a Race game at rest (board), with power
# saving on ($1 = 1) or off.
prepare() {
    local data
    data=$(mktemp -d)
    if [[ $2 == board ]]; then
        prepare_race "$data" "$build"
    else
        "$build/lumora" --headless --frames 30 --data-dir "$data" >/dev/null 2>&1
    fi
    sqlite3 "$data/UserDefault.sqlite" \
        "UPDATE defaults SET value = $1 WHERE key = 'isPowerSaving'"
    echo "$data"
}

measure() {
    local scene=$1 label=$2 data=$3 pid t0 t1 w0 w1 peak
    if [[ $scene == board ]]; then
        "$build/lumora" --data-dir "$data" --start race >>"$data/log" 2>&1 &
    else
        "$build/lumora" --data-dir "$data" >>"$data/log" 2>&1 &
    fi
    pid=$!
    sleep 5  # loading done; the menu's clouds in flight, the resumed game's "Ready" over
    t0=$(cpu_seconds "$pid"); w0=$(date +%s.%N)
    sleep "$seconds"
    t1=$(cpu_seconds "$pid"); w1=$(date +%s.%N)
    peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
    kill -TERM "$pid"; wait "$pid" || true
    awk -v scene="$scene" -v label="$label" -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" \
        -v peak="$peak" 'BEGIN { printf "%-5s %-13s cpu/wall %.4f core   peak rss %5.1f MB\n",
                 scene, label, (t1 - t0) / (w1 - w0), peak / 1024 }'
    rm -rf "$data"
}

# The median of `runs` measurements of scene $1 with power saving $2, labelled $3.
median() {
    for _ in $(seq "$runs"); do measure "$1" "$3" "$(prepare "$2" "$1")"; done |
        sort -k5,5n | sed -n "$(((runs + 1) / 2))p"
}

echo "figures over ${seconds} s$( ((runs > 1)) && echo ", median of $runs runs")"
for scene in menu board; do
    median "$scene" 0 "effects on"
    median "$scene" 1 "power saving"
done
