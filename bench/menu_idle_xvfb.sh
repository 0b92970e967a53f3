#!/usr/bin/env bash
# Idle cost of the main menu in a real 640 x 960 window under Xvfb: CPU seconds per wall second
# over `seconds` (from /proc), and the peak resident memory, with effects on (glowing particle
# clouds and flying cloud sprites) and with power saving on (only the shaking gems move). Each
# run gets a prepared data directory: a profile written by a first headless run, with
# "isPowerSaving" then set in its store. Goals: at most 0.08 of a core with effects on, at most
# 0.03 with power saving, resident memory under 34 MB.
# Usage: bench/menu_idle_xvfb.sh [build dir] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-10}
source bench/xvfb_common.sh
command -v sqlite3 >/dev/null || need_tool sqlite3 sqlite3

cpu_seconds() { awk -v tck="$(getconf CLK_TCK)" '{ print ($14 + $15) / tck }' "/proc/$1/stat"; }

# A data directory holding a saved profile, with power saving on or off.
prepare() {
    local data
    data=$(mktemp -d)
    "$build/lumora" --headless --frames 30 --data-dir "$data" >/dev/null 2>&1
    sqlite3 "$data/UserDefault.sqlite" \
        "UPDATE defaults SET value = $1 WHERE key = 'isPowerSaving'"
    echo "$data"
}

measure() {
    local label=$1 data=$2 pid t0 t1 w0 w1 peak
    "$build/lumora" --data-dir "$data" >"$data/log" 2>&1 &
    pid=$!
    sleep 3  # loading done, the menu's clouds in flight
    t0=$(cpu_seconds "$pid"); w0=$(date +%s.%N)
    sleep "$seconds"
    t1=$(cpu_seconds "$pid"); w1=$(date +%s.%N)
    peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
    kill -TERM "$pid"; wait "$pid" || true
    awk -v label="$label" -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" -v peak="$peak" \
        'BEGIN { printf "main menu, %-13s cpu/wall %.4f core   peak rss %5.1f MB\n", label,
                 (t1 - t0) / (w1 - w0), peak / 1024 }'
    rm -rf "$data"
}

echo "figures over ${seconds} s"
measure "effects on" "$(prepare 0)"
measure "power saving" "$(prepare 1)"
