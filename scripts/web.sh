#!/usr/bin/env bash
# Builds spray for a web browser into build/web (the page's files, index.js and index.wasm: a
# folder for any static web host) and serves it on http://localhost:8080/ (PORT changes the port), printing
# the address. Installs what is missing first (emscripten, node).
#
#   scripts/web.sh [--build]    --build: only build
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run web

# Debian's emscripten finds its JavaScript parser (acorn) among Debian's node modules, also with
# a node that looks elsewhere by itself.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
dir=build/web-cmake
flags=(-DCMAKE_BUILD_TYPE=MinSizeRel -DSPRAY_DESKTOP=OFF -DSPRAY_TESTS=OFF -DSPRAY_BENCH=OFF
  -DSPRAY_SANITIZE=OFF)
if [ "${CI:-}" = "true" ]; then flags+=(-DSPRAY_WERROR=ON); else flags+=(-DSPRAY_WERROR=OFF); fi
emcmake cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" --target spray-web

rm -rf build/web
mkdir -p build/web
cp -r "$dir"/app/web/. build/web/
[ "${1:-}" = "--build" ] && exit 0

exec node scripts/serve-web.mjs build/web "${PORT:-8080}"
