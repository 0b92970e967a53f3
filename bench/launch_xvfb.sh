#!/usr/bin/env bash
# Launch to an interactive main menu, whole process: the wall time from the process's start
# until it has presented the frame on which the main menu takes touches (the run is cut right
# after that frame with --frames, so the figure also holds the exit's save). The frame count
# comes from the in-process benchmark (BM_LaunchToInteractiveMenu). Headless and in a real
# 640 x 960 window under Xvfb, on a first launch (no profile yet) and on a later one. Median of
# `runs` runs. Goal: under 0.3 s.
# Usage: bench/launch_xvfb.sh [build dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-9}
source bench/xvfb_common.sh

frames=$("$build/bench/lumora_bench" --benchmark_filter=BM_LaunchToInteractiveMenu \
    --benchmark_format=json 2>/dev/null |
    awk -F': ' '/"frames_to_menu"/ { print int($2); exit }')
echo "frames from launch to the interactive main menu: $frames"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Milliseconds of one run of lumora with the given arguments.
one_run() {
    local t0 t1
    t0=$(date +%s%N)
    "$build/lumora" --frames "$frames" "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
}

measure() {
    local label=$1 profile=$2; shift 2
    local data times=()
    for _ in $(seq "$runs"); do
        data=$(mktemp -d)
        [[ $profile == later ]] && "$build/lumora" --headless --frames 1 --data-dir "$data" \
            >/dev/null 2>&1
        times+=("$(one_run --data-dir "$data" "$@")")
        rm -rf "$data"
    done
    printf '%-9s %-6s launch to menu: median %4d ms (runs: %s)\n' "$label" "$profile" \
        "$(printf '%s\n' "${times[@]}" | median)" "${times[*]}"
}

for profile in first later; do
    measure headless "$profile" --headless
    measure window "$profile"
done
