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

echo "present benchmark with --fit at 1366x768 (Xvfb) ..." >&2
start_xvfb 1366 768
"$dir/bench/present_bench" --fit --benchmark_out="$results/present-fit-1366x768.json" \
  --benchmark_out_format=json >"$results/present-fit-1366x768.txt" 2>&1 ||
  fail "present_bench --fit: $(cat "$results/present-fit-1366x768.txt")"
stop_xvfb

echo "the whole program at 1920x1080 (Xvfb, $runs runs) ..." >&2
start_xvfb 1920 1080
"$dir/bench/spray_measure" "$dir/app/spray" "$runs" 3 "$xvfb_pid" >"$results/program.txt" ||
  fail "spray_measure: $(cat "$results/program.txt")"
stop_xvfb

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
p=$results/present-fit-1366x768.json
row "Present 1366x768 --fit (1024x768, blended): median" \
  "$(field "$p" BM_Present/device-fit/ median_us)" us -
row "Present 1366x768 --fit: p99" "$(field "$p" BM_Present/device-fit/ p99_us)" us -
row "Present 1366x768 --fit: CPU per frame" "$(field "$p" BM_Present/device-fit/ cpu_us)" us -
row "spray 1920x1080: exec to first frame shown" "$(program first_frame_ms)" ms "<= 90"
row "spray 1920x1080: peak resident memory (VmHWM)" "$(program vmhwm_mb)" MB "<= 25"
row "spray 1920x1080: CPU while spraying, of one core" "$(program cpu_percent)" % "<= 3"
row "spray 1920x1080: X server CPU meanwhile" "$(program xserver_percent)" % -
row "spray 1920x1080: frame period, no key: median" "$(program period_median_ms)" ms "<= 14.3"
row "spray 1920x1080: frame period, no key: p99" "$(program period_p99_ms)" ms -
row "spray 1920x1080: frame period, no key: mean" "$(program period_mean_ms)" ms -
echo
echo "$(nproc) CPUs: $(lscpu | sed -n 's/^Model name: *//p' | head -n1); SDL $(sdl2-config --version)."
echo "Raw results: $results"
[ "$failed" -eq 0 ] || echo "$failed figure(s) missed their target."
