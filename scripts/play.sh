#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build
exec build/lumora "$@"
