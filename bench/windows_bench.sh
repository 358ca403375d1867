#!/usr/bin/env bash
# Measures spray.exe under Wine, from scripts/windows.sh --bench (which builds it, makes the Wine
# prefix, starts the 1920 x 1080 Xvfb in DISPLAY and the prefix's wineserver, and hands them on):
#   - exec to first frame, with the wineserver running, and the CPU while spraying (spray's and
#     the X server's), from outside: bench/spray_measure (Linux, XGetImage of the brush's pixels)
#     runs `wine spray.exe` as it runs the Linux program;
#   - the present time per frame at 1920 x 1080: bench/win32_present.cpp under Wine.
# Prints one table; the raw results stay in build/windows/bench/.
#
#   WINDOWS_BUILD=build/windows/build bash bench/windows_bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
: "${WINDOWS_BUILD:?run through scripts/windows.sh --bench}" "${WINEPREFIX:?}" "${DISPLAY:?}"
results=$root/build/windows/bench
rm -rf "$results"
mkdir -p "$results"
runs=${SPRAY_BENCH_RUNS:-5}

# spray_measure and the minimal SDL program it sets spray against: the Linux build's.
bash scripts/deps.sh
linux=$root/build/windows/linux-bench
cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=Release -DSPRAY_TESTS=OFF >/dev/null
cmake --build "$linux" -j "${SPRAY_JOBS:-$(nproc)}" --target spray_measure minimal_sdl >/dev/null

# spray_measure starts a program by its path: this one is spray.exe under Wine, the same process
# (wine execs its loader, which becomes the Windows program).
cat >"$results/spray-under-wine" <<EOS
#!/bin/sh
exec env WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= wine "$WINDOWS_BUILD/app/spray.exe" "\$@"
EOS
chmod +x "$results/spray-under-wine"
xserver=${XVFB_PID:-}  # the Xvfb scripts/windows.sh started

echo "spray.exe under Wine at 1920x1080 ($runs runs) ..." >&2
"$linux/bench/spray_measure" "$results/spray-under-wine" "$linux/bench/minimal_sdl" "$runs" \
  ${xserver:+--xserver "$xserver"} --keys 10 --exits 0 >"$results/program.txt" 2>&1 ||
  { cat "$results/program.txt" >&2; exit 1; }
echo "present at 1920x1080 under Wine ..." >&2
(cd "$results" && env WINEDEBUG=-all wine "$WINDOWS_BUILD/bench/win32_present.exe" 3000 \
  </dev/null >"$results/present.txt" 2>&1) || { cat "$results/present.txt" >&2; exit 1; }

program() { awk -v n="$1" '$1 == n { printf "%.4g-%.4g (%.4g)", $2, $4, $3 }' "$results/program.txt"; }
present() { awk -v n="$1" -v f="$2" '$1 == n { printf "%.4g", $f }' "$results/present.txt" | tr -d '\r'; }
row() { printf '| %-60s | %24s %-3s |\n' "$1" "$2" "$3"; }
echo
row "figure (spray.exe under Wine 8, Xvfb 1920x1080)" "min-max (median)" ""
row "exec to first frame, wineserver running" "$(program first_frame_ms)" ms
row "largest gap between frames in the first 1.5 s" "$(program start_gap_ms)" ms
row "frame period, no key: median" "$(program period_ms)" ms
row "CPU while spraying, of one core (the Windows process)" "$(program cpu_percent)" %
row "X server CPU meanwhile" "$(program xserver_percent)" %
row "key to picture, median of the run's presses" "$(program key_median_ms)" ms
row "peak resident memory (VmHWM)" "$(program vmhwm_mb)" MB
row "present 1920x1080 (Unlock: convert, enlarge, BitBlt): median" "$(present present 2)" us
row "present 1920x1080: p99" "$(present present 3)" us
row "present 1920x1080, frames 14 ms apart: median" "$(present present_paced 2)" us
row "present 1920x1080, frames 14 ms apart: p99" "$(present present_paced 3)" us
