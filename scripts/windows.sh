#!/usr/bin/env bash
# Builds spray for Windows here, with Debian's mingw-w64: build/windows/spray.exe,
# build/windows/spray-picture.exe and build/windows/spray-windows.zip (the programs, the licence
# and a short read-me). Installs what is missing first (mingw-w64, zlib for it, Wine for the
# tests), and cross-builds libpng and giflib from Debian's own source packages, fetched through
# an apt configuration of the build's own (the machine's sources and package lists stay as they
# are). The programs are linked statically: they need no DLL.
#
# With --test it also runs the unit tests that need no display through Wine (ctest) and the
# end-to-end tests of the real program under Wine in Xvfb (tests/windows/); with --bench the
# measurements of bench/windows_bench.sh instead.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/windows
test=false bench=false
case "${1:-}" in
  --test) test=true ;;
  --bench) bench=true ;;
  "") ;;
  *)
    echo "usage: scripts/windows.sh [--test | --bench]" >&2
    exit 2
    ;;
esac
wine_needed=false
if $test || $bench; then wine_needed=true; fi

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
lock_wait=(-o DPkg::Lock::Timeout=600)

# --- what the build needs from Debian --------------------------------------------------------
packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev cmake make dpkg-dev zip xz-utils)
# The tests: Wine, an X server with keys and screenshots, GoogleTest's sources, and what the
# Linux spray-picture (the headless device the Windows program is set against) is built with.
$wine_needed && packages+=(wine wine64 xvfb xdotool x11-apps x11-utils imagemagick libgtest-dev
  g++ pkg-config libpng-dev zlib1g-dev libgif-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get "${lock_wait[@]}" update -qq
  "${sudo[@]}" apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- libpng and giflib from Debian's source packages -----------------------------------------
deps=$out/deps          # the cross-built libraries: include/, lib/
sources=$out/sources    # Debian's source packages, unpacked
apt_dir=$out/apt        # the build's own apt configuration, lists and cache
host=x86_64-w64-mingw32

# The machine's own package sources, as source entries: the same archives, suites and keys.
write_source_entries() {
  rm -rf "$apt_dir/sources.list.d"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list"
  fi
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
  done
}

own_apt() {
  apt-get -o Dir::Etc::SourceList="$apt_dir/sources.list" \
    -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" -o Dir::State::Lists="$apt_dir/lists" \
    -o Dir::Cache="$apt_dir/cache" -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)" "$@"
}

# Unpacks the source package into $sources/NAME (once).
fetch_source() {
  local name=$1
  [ -d "$sources/$name" ] && return 0
  local work
  work=$(mktemp -d "$out/fetch.XXXXXX")
  (cd "$work" && own_apt source -qq "$name" >/dev/null)
  local dir
  dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
  mkdir -p "$sources"
  mv "$dir" "$sources/$name"
  rm -rf "$work"
}

build_libpng() {
  [ -f "$deps/lib/libpng.a" ] && return 0
  local build=$out/libpng-build
  rm -rf "$build"
  cmake -S "$sources/libpng1.6" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
    -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
    -DZLIB_INCLUDE_DIR=/usr/$host/include -DZLIB_LIBRARY=/usr/$host/lib/libz.a >/dev/null
  cmake --build "$build" -j "${jobs}" >/dev/null
  cmake --install "$build" >/dev/null
  # The static library under the name FindPNG looks for first.
  [ -f "$deps/lib/libpng.a" ] || cp "$deps/lib/libpng16.a" "$deps/lib/libpng.a"
}

# giflib's own makefile builds shared libraries for Linux; the library is its few C files.
build_giflib() {
  [ -f "$deps/lib/libgif.a" ] && return 0
  local build=$out/giflib-build
  rm -rf "$build"
  mkdir -p "$build" "$deps/lib" "$deps/include"
  local c
  for c in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    [ -f "$sources/giflib/$c.c" ] || continue
    $host-gcc-posix -O2 -c "$sources/giflib/$c.c" -I"$sources/giflib" -o "$build/$c.o"
  done
  $host-ar rcs "$deps/lib/libgif.a" "$build"/*.o
  cp "$sources/giflib/gif_lib.h" "$deps/include/"
}

jobs=${SPRAY_JOBS:-$(nproc)}
mkdir -p "$out"
if [ ! -f "$deps/lib/libpng.a" ] || [ ! -f "$deps/lib/libgif.a" ]; then
  write_source_entries
  own_apt update -qq
  fetch_source libpng1.6
  fetch_source giflib
  build_libpng
  build_giflib
fi
export SPRAY_WINDOWS_DEPS=$deps

# --- the Wine prefix of the tests: inside the build, with its wineserver kept running -----------
wine_prefix=$out/wine
# Debian's Wine has no preloader to reserve its fixed addresses first: with the address space
# randomised, about one Wine start in 7000 finds them taken and ends at once. Everything of Wine
# here runs with it not randomised where the system allows that (tests/windows/wine_run.sh).
steady=()
if setarch -R true 2>/dev/null; then steady=(setarch -R); fi
wine_env=("${steady[@]}" env WINEPREFIX="$wine_prefix" WINEDEBUG=-all
  WINEDLLOVERRIDES=mscoree,mshtml=)
if $wine_needed; then
  # Whatever of Wine an earlier run left in the build's own prefix goes first.
  "${wine_env[@]}" wineserver -k >/dev/null 2>&1 || true
  # The tests' X server, 1920 x 1080, before anything of Wine: the prefix's desktop process,
  # which tells every program the monitors, opens the display of the first program once.
  rm -f "$out/display"
  Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp 5>"$out/display" >/dev/null 2>&1 &
  xvfb=$!
  export XVFB_PID=$xvfb
  trap '"${wine_env[@]}" wineserver -k >/dev/null 2>&1 || true; kill $xvfb 2>/dev/null || true' EXIT
  for _ in $(seq 300); do
    [ -s "$out/display" ] && break
    sleep 0.1
  done
  [ -s "$out/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(head -1 "$out/display")
  if [ ! -f "$wine_prefix/system.reg" ]; then
    # Its shell folders (Pictures among them) are made inside the build, not in the home folder.
    mkdir -p "$out/wine-home"
    HOME=$out/wine-home "${wine_env[@]}" wineboot -i >/dev/null 2>&1
    # No window manager here: Wine's X11 windows unmanaged (else destroying a full-screen window
    # costs 2 s); a crash ends the program instead of waiting on a dialog.
    printf '%s\r\n' 'REGEDIT4' '' '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' '"Managed"="N"' \
      '' '[HKEY_CURRENT_USER\Software\Wine\WineDbg]' '"ShowCrashDialog"=dword:00000000' \
      >"$out/wine.reg"
    "${wine_env[@]}" wine regedit /S "$(WINEPREFIX=$wine_prefix winepath -w "$out/wine.reg")" \
      >/dev/null 2>&1
    "${wine_env[@]}" wineserver -w
  fi
  # Started outside ctest, with their output elsewhere: otherwise Wine's helper processes hold
  # ctest's output pipe and every test waits for them to end (2.4 s each).
  "${wine_env[@]}" setsid -f wineserver -p </dev/null >/dev/null 2>&1
  "${wine_env[@]}" wine cmd /c exit </dev/null >/dev/null 2>&1

fi
if $test; then
  # The Linux spray-picture, for the tests: the headless device the Windows program is set against.
  cmake -S "$root" -B "$out/linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPRAY_DESKTOP=OFF \
    -DSPRAY_TESTS=OFF -DSPRAY_BENCH=OFF >/dev/null
  cmake --build "$out/linux" -j "$jobs" --target spray-picture >/dev/null
fi

# --- spray.exe and spray-picture.exe ------------------------------------------------------------
build=$out/build
flags=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  -DSPRAY_BENCH="$($bench && echo ON || echo OFF)" -DSPRAY_TESTS="$($test && echo ON || echo OFF)"
  "-DCMAKE_CROSSCOMPILING_EMULATOR=bash;$root/tests/windows/wine_run.sh;env;WINEPREFIX=$wine_prefix;WINEDEBUG=-all,err+virtual;WINEDLLOVERRIDES=mscoree,mshtml=;wine"
)
$test && flags+=(-DSPRAY_WINE_PREFIX="$wine_prefix"
  -DSPRAY_LINUX_PICTURE="$out/linux/tools/spray-picture")
# Warnings are errors in CI; on a desktop they are shown and the build goes on.
if [ "${CI:-}" = "true" ]; then flags+=(-DSPRAY_WERROR=ON); else flags+=(-DSPRAY_WERROR=OFF); fi
cmake -S "$root" -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"

# The programs without their debugging sections, and the zip.
$host-strip -o "$out/spray.exe" "$build/app/spray.exe"
$host-strip -o "$out/spray-picture.exe" "$build/tools/spray-picture.exe"
package=$out/package
rm -rf "$package" "$out/spray-windows.zip"
mkdir -p "$package/spray"
cp "$out/spray.exe" "$out/spray-picture.exe" "$package/spray/"
sed 's/$/\r/' "$root/LICENSE" >"$package/spray/LICENSE.txt"
sed 's/$/\r/' "$root/packaging/windows/README.txt" >"$package/spray/README.txt"
(cd "$package" && zip -q -X -r "$out/spray-windows.zip" spray)
echo "Made $out/spray-windows.zip"

if $test; then
  "${steady[@]}" ctest --test-dir "$build" --output-on-failure -j "$jobs"
fi
if $bench; then
  WINDOWS_BUILD=$build WINEPREFIX=$wine_prefix "${steady[@]}" bash "$root/bench/windows_bench.sh"
fi
