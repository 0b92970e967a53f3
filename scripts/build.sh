#!/usr/bin/env bash
# Configures and builds Lumora into the folder given first (default: build), passing any
# further arguments to CMake. Optimised by default; uses Ninja and every core.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${1:-build}
shift || true
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
    cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "$@"
else
    cmake -S . -B "$dir" "$@"
fi
cmake --build "$dir" --parallel "${JOBS:-$(nproc)}"
