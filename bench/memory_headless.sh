#!/usr/bin/env bash
# Peak resident memory and time of 600 headless frames of the game from launch (loading scene,
# then the main menu), every frame drawn on the 640 x 960 software canvas.
# Usage: bench/memory_headless.sh [build dir] [frames]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
frames=${2:-600}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/time -v "$build/lumora" --headless --frames "$frames" --data-dir "$data" \
    --screenshot "$data/last.png" 2>"$data/time" >/dev/null
awk -F': ' '/Maximum resident set size/ { printf "peak RSS %.1f MB\n", $2 / 1024 }
            /Elapsed \(wall clock\)/ { print "wall " $2 }
            /User time/ { print "user " $2 " s" }' "$data/time"
