#!/usr/bin/env bash
# How fast a recording plays back: ten minutes of a Race game played by the demo player
# (swap board, seed 1) are recorded headless, then the whole replay process is timed with
# farm-bench (start-up, loading and the final save included). Prints the median wall seconds
# and the ratio of the ten recorded minutes to them. Goal: at least 1000 times real time.
# Usage: bench/replay_race.sh [build dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-7}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$build/lumora" --headless --autoplay --start race,swap --seed 1 --frames 36000 \
    --record "$dir/race.rec" >"$dir/record.log" 2>&1
echo "recorded 600 s of play: $(stat -c %s "$dir/race.rec") bytes"
farm-bench -n "$runs" -- sh -c "exec '$build/lumora' --replay '$dir/race.rec' >>'$dir/replay.log' 2>&1" |
    tee "$dir/bench.txt"
awk '$1 == "A" && $2 == "wall" { m = $5 }
     END { if (m) printf "replay: %.3f s wall for 600 s of play: %.0f times real time\n", m, 600 / m }' \
    "$dir/bench.txt"
