#!/usr/bin/env bash
# Builds spray and runs every test (installing what is missing), the Xvfb end-to-end tests
# included. With --sanitize the build and the tests run under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build folder of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run web test

# Every option is named, so that a build folder configured otherwise before (by hand, say) still
# builds and runs everything here.
dir=build/test
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPRAY_DESKTOP=ON -DSPRAY_TESTS=ON -DSPRAY_BENCH=ON
  -DSPRAY_WEB_TESTS=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build/sanitize
  flags+=(-DSPRAY_SANITIZE=ON)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  flags+=(-DSPRAY_SANITIZE=OFF)
fi
# Warnings are errors in CI; on a desktop they are shown and the build goes on.
if [ "${CI:-}" = "true" ]; then flags+=(-DSPRAY_WERROR=ON); else flags+=(-DSPRAY_WERROR=OFF); fi

# The browser tests need the page (build/web) and their driver (tests/web/node_modules).
bash scripts/web.sh --build
[ tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ] ||
  (cd tests/web && npm ci --no-audit --no-fund)

# The GNOME tests run with libdecor's cairo plugin (which libdecor recommends, so most GNOME
# desktops have it) and without it: where it is not installed, an unpacked copy in build/, which
# leaves the machine's own libraries as they are.
arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
if [ ! -e "/usr/lib/$arch/libdecor/plugins-1/libdecor-cairo.so" ] &&
  [ ! -e "build/libdecor-cairo/usr/lib/$arch/libdecor/plugins-1/libdecor-cairo.so" ]; then
  deb=$(mktemp -d)
  if (cd "$deb" && apt-get download -qq libdecor-0-plugin-1-cairo); then
    mkdir -p build/libdecor-cairo
    dpkg-deb -x "$deb"/libdecor-0-plugin-1-cairo_*.deb build/libdecor-cairo
  else # stale package lists, say: the other tests still run
    echo "note: libdecor's cairo plugin could not be downloaded; its GNOME tests are left out" >&2
  fi
  rm -rf "$deb"
fi

cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
