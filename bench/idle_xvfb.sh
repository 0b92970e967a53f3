#!/usr/bin/env bash
# Idle cost of the real window under Xvfb: CPU seconds per wall second and resident memory of
# lumora over 10 s, for a still scene, a scene with one moving sprite and the game's own first
# screens, with the renderer the game picks itself and with SDL's OpenGL renderer (Mesa's
# software GL under Xvfb). Goals: still < 0.01 core, moving < 0.05, RSS < 40 MB.
# Usage: bench/idle_xvfb.sh [build dir] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-10}
source bench/xvfb_common.sh

cpu_seconds() { awk -v tck="$(getconf CLK_TCK)" '{ print ($14 + $15) / tck }' "/proc/$1/stat"; }

measure() {
    local scene=$1 driver=$2 data pid t0 t1 w0 w1 rss renderer
    data=$(mktemp -d)
    local args=(--data-dir "$data")
    [[ $scene != game ]] && args+=(--probe "$scene")
    if [[ $driver == auto ]]; then
        "$build/lumora" "${args[@]}" >"$data/log" 2>&1 &
    else
        SDL_RENDER_DRIVER=$driver "$build/lumora" "${args[@]}" >"$data/log" 2>&1 &
    fi
    pid=$!
    sleep 3  # launch and first screens settle
    t0=$(cpu_seconds "$pid"); w0=$(date +%s.%N)
    sleep "$seconds"
    t1=$(cpu_seconds "$pid"); w1=$(date +%s.%N)
    rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
    kill -TERM "$pid"; wait "$pid" || true
    renderer=$(grep -o 'renderer [a-z0-9]*' "$data/log" | head -1 | cut -d' ' -f2)
    awk -v scene="$scene" -v driver="$driver" -v renderer="${renderer:-?}" -v rss="$rss" \
        -v cpu="$t1 - $t0" -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" 'BEGIN {
            printf "%-7s %-7s %-9s cpu/wall %.4f core   rss %5.1f MB\n", scene, driver,
                   renderer, (t1 - t0) / (w1 - w0), rss / 1024 }'
    rm -rf "$data"
}

echo "scene   asked   renderer  figures over ${seconds} s"
for driver in auto opengl; do
    for scene in still moving game; do measure "$scene" "$driver"; done
done
