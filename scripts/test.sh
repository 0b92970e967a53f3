#!/usr/bin/env bash
# Installs what is missing, builds the optimised game with its tests and runs the whole
# suite; exits non-zero on any failure. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build
ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"
