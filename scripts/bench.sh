#!/usr/bin/env bash
# Measures spray: installs what is missing, builds Release in build/bench, runs every benchmark
# and the whole-program measurement in private Xvfb servers, and prints one table of every figure
# beside its target. The raw results stay in build/bench/results/. Takes about a minute.
#
#   scripts/bench.sh [--quick]    --quick: fewer runs of the whole program (for a first look)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/deps.sh

runs=5
[ "${1:-}" = "--quick" ] && runs=2

dir=$root/build/bench
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DSPRAY_TESTS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target brush_bench present_bench spray_measure spray >/dev/null
results=$dir/results
rm -rf "$results"
mkdir -p "$results"

# Xvfb, its clean-up and fail() come from the end-to-end tests' helpers.
source "$root/tests/e2e/lib.sh"

echo "brush benchmarks (headless) ..." >&2
"$dir/bench/brush_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$results/brush.json" --benchmark_out_format=json >"$results/brush.txt" 2>&1

for size in 640x480 1920x1080; do
  echo "present benchmarks at $size (Xvfb) ..." >&2
  start_xvfb "${size%x*}" "${size#*x}"
  "$dir/bench/present_bench" --benchmark_out="$results/present-$size.json" \
    --benchmark_out_format=json >"$results/present-$size.txt" 2>&1 ||
    fail "present_bench at $size: $(cat "$results/present-$size.txt")"
  stop_xvfb
done

echo "the whole program at 1920x1080 (Xvfb, $runs runs) ..." >&2
start_xvfb 1920 1080
"$dir/bench/spray_measure" "$dir/app/spray" "$runs" 3 "$xvfb_pid" >"$results/program.txt" ||
  fail "spray_measure: $(cat "$results/program.txt")"
stop_xvfb

# The page in a browser: scripts/web.sh's build in the system's headless Chromium (web_bench.mjs).
echo "the web page in headless Chromium ..." >&2
bash "$root/scripts/web.sh" --build >/dev/null
[ -d "$root/tests/web/node_modules" ] || (cd "$root/tests/web" && npm ci --no-audit --no-fund >&2)
node "$root/bench/web_bench.mjs" "$root/build/web" 10 3 >"$results/web.txt" 2>&1 ||
  fail "web_bench: $(cat "$results/web.txt")"

# field FILE NAME FIELD: the FIELD of the benchmark whose name starts with NAME in a JSON result.
field() {
  awk -v name="\"$2" -v key="\"$3\":" '
    $1 == "\"name\":" { current = $2 }
    $1 == key && index(current, name) == 1 { sub(",", "", $2); print $2 + 0; exit }' "$1"
}
# program NAME: a figure of the whole-program measurement.
program() { awk -v name="$1" '$1 == name { print $2 }' "$results/program.txt"; }

# row FIGURE VALUE UNIT TARGET: one line of the table; TARGET is "<= N", ">= N" or "-".
failed=0
row() {
  local verdict=""
  case "$4" in
    "<= "*) awk -v v="$2" -v t="${4#<= }" 'BEGIN { exit !(v <= t) }' && verdict=met || verdict=MISSED ;;
    ">= "*) awk -v v="$2" -v t="${4#>= }" 'BEGIN { exit !(v >= t) }' && verdict=met || verdict=MISSED ;;
  esac
  [ "$verdict" = MISSED ] && failed=$((failed + 1))
  printf '| %-56s | %10s %-3s | %-12s | %-6s |\n' "$1" "$(printf '%.4g' "$2")" "$3" \
    "$([ "$4" = - ] && echo "" || echo "$4 $3")" "$verdict"
}

brush=$results/brush.json
echo
printf '| %-56s | %14s | %-12s | %-6s |\n' figure measured target ""
printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..58})" "$(printf -- '-%.0s' {1..16})" \
  "$(printf -- '-%.0s' {1..14})" "$(printf -- '-%.0s' {1..8})"
row "AppFrame, no key (headless, no pauses), median of 5" \
  "$(field "$brush" BM_AppFrame/0_median real_time)" ns "<= 150"
row "AppFrame, Right held, median of 5" "$(field "$brush" BM_AppFrame/1_median real_time)" ns "<= 150"
row "NextRandom, median of 5" "$(field "$brush" BM_NextRandom_median real_time)" ns -
for size in 640x480 1920x1080; do
  p=$results/present-$size.json
  row "Present $size, device: median" "$(field "$p" BM_Present/device/ median_us)" us "<= 60"
  row "Present $size, device: p99" "$(field "$p" BM_Present/device/ p99_us)" us -
  row "Present $size, device: CPU per frame" "$(field "$p" BM_Present/device/ cpu_us)" us -
  row "Present $size, whole-picture texture: median" "$(field "$p" BM_Present/texture/ median_us)" \
    us -
  row "Present $size, whole-picture texture: p99" "$(field "$p" BM_Present/texture/ p99_us)" us -
  row "Present $size, texture: CPU per frame (all threads)" \
    "$(field "$p" BM_Present/texture/ cpu_us)" us -
  row "Present $size, texture median / device median" "$(field "$p" BM_Present/texture/ x_device)" \
    x ">= 30"
  row "Present $size, device, frames 14 ms apart: median" \
    "$(field "$p" BM_Present/device-paced/ median_us)" us -
  row "Present $size, device, frames 14 ms apart: p99" \
    "$(field "$p" BM_Present/device-paced/ p99_us)" us -
done
row "spray 1920x1080: exec to first frame shown" "$(program first_frame_ms)" ms "<= 90"
row "spray 1920x1080: peak resident memory (VmHWM)" "$(program vmhwm_mb)" MB "<= 25"
row "spray 1920x1080: CPU while spraying, of one core" "$(program cpu_percent)" % "<= 3"
row "spray 1920x1080: X server CPU meanwhile" "$(program xserver_percent)" % -
row "spray 1920x1080: frame period, no key: median" "$(program period_median_ms)" ms "<= 14.3"
row "spray 1920x1080: frame period, no key: p99" "$(program period_p99_ms)" ms -
row "spray 1920x1080: frame period, no key: mean" "$(program period_mean_ms)" ms -
# The page in a browser.
web() { awk -v name="$1" '$1 == name { print $2 }' "$results/web.txt"; }
row "web page: load to first frame, localhost, median of 10" "$(web first_frame_median_ms)" ms "<= 300"
row "web page: load to first frame, first load, fresh profile" "$(web first_frame_cold_ms)" ms -
row "web page: .wasm + .js, uncompressed" "$(web wasm_js_kb)" KB "<= 250"
row "web page: main-thread time per frame, no key" "$(web main_thread_us_nokey)" us "<= 300"
row "web page: main-thread time per frame, Right held" "$(web main_thread_us_right)" us -
row "web page: of it in script (program and page), no key" "$(web script_us_nokey)" us -
row "web page: of it in script, Right held" "$(web script_us_right)" us -
row "web page: frame period, no key (mean)" "$(web frame_period_ms_nokey)" ms -
row "8 x 8 box every 14 ms, bare page: main-thread per frame" "$(web floor_main_thread_us)" us -
row "8 x 8 box every 14 ms, bare page: of it in script" "$(web floor_script_us)" us -
echo
echo "$(nproc) CPUs: $(lscpu | sed -n 's/^Model name: *//p' | head -n1); SDL $(sdl2-config --version)."
echo "$(chromium --version 2>/dev/null | head -n1), emscripten $(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\).*/\1/p')."
echo "Raw results: $results"
[ "$failed" -eq 0 ] || echo "$failed figure(s) missed their target."
