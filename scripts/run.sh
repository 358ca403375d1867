#!/usr/bin/env bash
# Builds spray and spray-picture (installing what building and running needs, and nothing the
# tests need), says where both programs are, and runs spray with the words given. Escape ends it.
#
#   scripts/run.sh [SPRAY'S OPTIONS]     e.g. scripts/run.sh --window
#   scripts/run.sh --build               only build
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DSPRAY_DESKTOP=ON -DSPRAY_SANITIZE=OFF \
  -DSPRAY_TESTS=OFF -DSPRAY_BENCH=OFF >/dev/null
cmake --build build/release --target spray spray-picture -j "$(nproc)"
bin=$PWD/build/release/bin
mkdir -p "$bin"
ln -sf ../app/spray ../tools/spray-picture "$bin/"
cat <<EOT
Built: $bin/spray and $bin/spray-picture
On the PATH for this shell:  export PATH="$bin:\$PATH"
EOT
[ "${1:-}" = "--build" ] && exit 0
exec "$bin/spray" "$@"
