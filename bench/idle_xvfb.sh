#!/usr/bin/env bash
# Idle cost of the real window under Xvfb: CPU seconds per wall second, resident memory, and
# wakeups (context switches of all threads) per second of lumora over 10 s, then its system
# calls per second over another 10 s under strace, for a still scene, a scene with one moving
# sprite, the game's own first screens and a resting Race board (the clock ticking once a
# second), with the renderer the game picks itself and with SDL's OpenGL renderer (Mesa's
# software GL under Xvfb). Goals: still < 0.01 core, moving < 0.05, RSS < 40 MB; the resting
# Race board < 0.08 core, RSS < 48 MB.
# Usage: bench/idle_xvfb.sh [build dir] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-10}
source bench/xvfb_common.sh
source bench/prepare_race.sh

cpu_seconds() { awk -v tck="$(getconf CLK_TCK)" '{ print ($14 + $15) / tck }' "/proc/$1/stat"; }
# Context switches of every thread of the process: each one is a wakeup.
wakeups() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }
# System calls of every thread over `seconds`, counted by strace.
syscalls() {
    timeout -s INT "$seconds" strace -f -c -p "$1" -o "$2" >/dev/null 2>&1 || true
    awk '$NF == "total" { print $4 }' "$2"
}

# Runs lumora in the window with the data directory $1 and the arguments after it; sets pid.
start_lumora() {
    local data=$1
    shift
    if [[ ${driver:-auto} == auto ]]; then
        "$build/lumora" --data-dir "$data" "$@" >>"$data/log" 2>&1 &
    else
        SDL_RENDER_DRIVER=$driver "$build/lumora" --data-dir "$data" "$@" >>"$data/log" 2>&1 &
    fi
    pid=$!
}

# Each scene: the game's arguments, and what its data directory needs before the measured run.
scene_args() {
    case $1 in
        still | moving) echo --probe "$1" ;;
        game) ;;                   # a fresh profile: loading, then the main menu
        race) echo --start race ;; # the Race game saved at rest goes on at once
    esac
}
prepare() {
    [[ $1 == race ]] && prepare_race "$2" "$build"
    return 0
}

measure() {
    local scene=$1 driver=$2 data pid t0 t1 w0 w1 rss renderer k0 k1 calls
    data=$(mktemp -d)
    prepare "$scene" "$data"
    # shellcheck disable=SC2046
    start_lumora "$data" $(scene_args "$scene")
    sleep 5  # launch and first screens settle (a resumed Race game: its "Ready" ends)
    t0=$(cpu_seconds "$pid"); w0=$(date +%s.%N); k0=$(wakeups "$pid")
    sleep "$seconds"
    t1=$(cpu_seconds "$pid"); w1=$(date +%s.%N); k1=$(wakeups "$pid")
    rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
    calls=$(syscalls "$pid" "$data/strace")
    kill -TERM "$pid"; wait "$pid" || true
    renderer=$(grep -o 'renderer [a-z0-9]*' "$data/log" | head -1 | cut -d' ' -f2)
    awk -v scene="$scene" -v driver="$driver" -v renderer="${renderer:-?}" -v rss="$rss" \
        -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" -v k="$((k1 - k0))" \
        -v calls="${calls:-0}" -v seconds="$seconds" 'BEGIN {
            printf "%-7s %-7s %-9s cpu/wall %.4f core   rss %5.1f MB   wakeups/s %6.1f" \
                   "   syscalls/s %7.1f\n", scene, driver, renderer, (t1 - t0) / (w1 - w0),
                   rss / 1024, k / (w1 - w0), calls / seconds }'
    rm -rf "$data"
}

echo "scene   asked   renderer  figures over ${seconds} s"
for driver in ${DRIVERS:-auto opengl}; do
    for scene in still moving game race; do measure "$scene" "$driver"; done
done
