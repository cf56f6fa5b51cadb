#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build -DTESSARIL_TESTS=OFF -DTESSARIL_BENCH=OFF
cd build/bin
exec ./Tessaril "$@"
