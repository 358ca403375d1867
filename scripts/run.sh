#!/usr/bin/env bash
# Builds spray (installing what is missing) and runs it. Escape ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DSPRAY_DESKTOP=ON -DSPRAY_SANITIZE=OFF -DSPRAY_TESTS=OFF -DSPRAY_BENCH=OFF >/dev/null
cmake --build build/release --target spray -j "$(nproc)"
exec build/release/app/spray "$@"
