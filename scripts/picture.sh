#!/usr/bin/env bash
# Makes the README's picture and the desktop icon again: the whole toy runs on the headless
# device with a fixed key script (tools/picture.cpp), and the icon is the middle of that picture.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run test
cmake -S . -B build/picture -DSPRAY_DESKTOP=OFF -DSPRAY_TESTS=OFF -DSPRAY_BENCH=OFF >/dev/null
cmake --build build/picture --target spray-picture -j "$(nproc)"
build/picture/tools/spray-picture docs/picture.png
convert docs/picture.png -crop 136x136+252+172 +repage -strip packaging/icons/spray.png.new
convert packaging/icons/spray.png.new -resize 128x128 -strip png:packaging/icons/spray.png
rm -f packaging/icons/spray.png.new
echo "wrote docs/picture.png and packaging/icons/spray.png"
