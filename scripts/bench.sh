#!/usr/bin/env bash
# Measures spray: installs what is missing, builds Release in build/bench, runs every benchmark
# and the whole-program measurement in private Xvfb servers (each size with and without the
# openbox window manager) and in headless sway, mutter and KWin, and prints one table of every
# figure beside its target. Each X11 figure of the whole program is the range over its runs (min
# to max; exits: over the short runs, with the median); on Wayland, medians. The raw results stay
# in build/bench/results/. Takes about ten minutes.
#
#   scripts/bench.sh [--quick] [--only PART,...]
#
#   --quick  fewer runs of the whole program (for a first look)
#   --only   only these parts, and only their rows in the table:
#              headless  the brush, the key recording, replay and time-lapse
#              x11       the present benchmarks and the whole program in Xvfb
#              wayland   the whole program on a headless sway
#              desktops  the whole program on headless mutter and KWin
#              web       the page in headless Chromium, and its audits
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
usage() { sed -n '/^#   scripts/,/^set /{/^#/p}' "$0" >&2; exit 2; }

runs=5 big_runs=3 keys=20 exits=6
only=headless,x11,wayland,desktops,web
while [ $# -gt 0 ]; do
  case $1 in
    --quick) runs=2 big_runs=1 keys=10 exits=2 ;;
    --only)
      [ $# -ge 2 ] || usage
      only=$2
      shift
      ;;
    *) usage ;;
  esac
  shift
done
for p in ${only//,/ }; do
  case $p in headless | x11 | wayland | desktops | web) ;; *) usage ;; esac
done
# part NAME: whether that part runs.
part() { [[ ",$only," == *",$1,"* ]]; }
bash scripts/deps.sh run test

dir=$root/build/bench
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DSPRAY_TESTS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" \
  --target brush_bench present_bench spray_measure minimal_x11 wayland_measure wayland_reference spray \
  recording_bench spray-picture replay_cost peak_rss >/dev/null
results=$dir/results
rm -rf "$results"
mkdir -p "$results"

# Xvfb, openbox, their clean-up and fail() come from the end-to-end tests' helpers.
source "$root/tests/e2e/lib.sh"

if part headless; then
echo "brush benchmarks (headless) ..." >&2
"$dir/bench/brush_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$results/brush.json" --benchmark_out_format=json >"$results/brush.txt" 2>&1

# The key recording: an hour's and five minutes' sessions on the headless device (the keys
# changing every half second), then spray-picture replaying the hour and making the five
# minutes' time-lapse, timed from outside.
echo "recording, replay and time-lapse (headless) ..." >&2
"$dir/bench/recording_bench" "$results" >"$results/recording.txt"
seconds_of() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || fail "$*"
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}
replay_s=$(seconds_of "$dir/tools/spray-picture" --replay="$results/hour.png" \
  --out="$results/hour-again.png")
cmp -s "$results/hour.png" "$results/hour-again.png" || fail "the hour's replay is not its picture"
timelapse_s=$(seconds_of "$dir/tools/spray-picture" --replay="$results/five-minutes.png" \
  --timelapse="$results/five-minutes.gif")
timelapse_mb=$(awk -v b="$(stat -c %s "$results/five-minutes.gif")" 'BEGIN { print b / 1e6 }')
# What replaying costs for files at and past each limit of a recording, the largest file taken
# and 1 GiB inflate bombs, each measured from outside (bench/replay_cost.cpp).
mkdir -p "$results/replay-cost"
"$dir/bench/replay_cost" "$dir/bench/peak_rss" "$dir/tools/spray-picture" "$results/replay-cost" \
  >"$results/replay-cost.txt" || fail "replay_cost: $(cat "$results/replay-cost.txt")"
fi
cost() { awk -v k="$1" -v f="$2" '$1 == k && $f > m { m = $f } END { print m }' \
  "$results/replay-cost.txt"; }

if part x11; then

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

# The whole program: at 1920 x 1080 with key presses and every way out, at 3840 x 2160 its start.
for config in 1920x1080:none 1920x1080:openbox 3840x2160:none 3840x2160:openbox; do
  size=${config%:*} wm=${config#*:}
  options=(--keys "$keys" --exits "$exits")
  n=$runs
  [ "$size" = 3840x2160 ] && options=(--keys 0 --exits 0) n=$big_runs
  echo "the whole program at $size, window manager: $wm (Xvfb, $n runs) ..." >&2
  start_xvfb "${size%x*}" "${size#*x}"
  [ "$wm" = openbox ] && { start_openbox; options+=(--wm); }
  "$dir/bench/spray_measure" "$dir/app/spray" "$dir/bench/minimal_x11" "$n" \
    --xserver "$xvfb_pid" "${options[@]}" >"$results/program-$size-$wm.txt" 2>&1 ||
    fail "spray_measure at $size, $wm: $(cat "$results/program-$size-$wm.txt")"
  stop_openbox
  stop_xvfb
done
fi

# memory_of NAME COMPOSITOR CLIENT: the compositor's memory over 20 s while the client (the toy,
# its window up, launched as "spray") sprays, as the end-to-end tests read it (compositor_growth,
# lib.sh), into $results/memory-NAME.txt; the client is ended then.
memory_of() {
  compositor_growth "$2" "$3" 20
  printf 'start_mb %d\nmost_mb %d\ngrown_mb %d\n' $((start_kb / 1024)) $((most_kb / 1024)) \
    "$grown_mb" >"$results/memory-$1.txt"
  kill "$3"
  wait_exit "$launched_pid" 10
}

# The same program natively on Wayland: a headless sway with its software renderer.
if part wayland; then
source "$root/tests/e2e/sway_lib.sh"
echo "the whole program at 1920x1080 (headless sway, $runs runs) ..." >&2
start_sway 1920 1080
# Beside the compositor's CPU with the program, its CPU with a reference client in place of the
# program (bench/wayland_reference): a full-screen window whose 16 x 16 box at the centre (the
# toy's spray box, doubled) changes every 14 ms, damaged in that box only.
"$dir/bench/wayland_measure" "$dir/app/spray" "$runs" --compositor "$sway_pid" \
  --reference "$dir/bench/wayland_reference" \
  >"$results/wayland.txt" 2>&1 || fail "wayland_measure: $(cat "$results/wayland.txt")"
# Exec to the first frame a user sees, read from outside: the output's centre polled with grim
# until it is no longer the desktop's background, for the program and the reference client, in
# turn, in the same sway.
centre() { grim -g "952,532 16x16" -t ppm - | tail -c 3 | od -An -tu1 | tr -s ' '; }
visible_ms() {
  local background start pid
  background=$(centre)
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  until [ "$(centre)" != "$background" ]; do
    [ $((($(date +%s%N) - start) / 1000000)) -lt 5000 ] || { kill "$pid"; fail "$1 showed nothing"; }
  done
  awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.1f\n", ns / 1e6 }'
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  sleep 0.3 # the window gone
}
: >"$results/visible-sway.txt"
for _ in $(seq "$runs"); do
  echo "visible_ms $(visible_ms "$dir/app/spray") $(visible_ms "$dir/bench/wayland_reference")" \
    >>"$results/visible-sway.txt"
done
echo "sway's memory while the program sprays for 20 s ..." >&2
launch spray "$dir/app/spray"
wait_wayland_window "$launched_pid" 10
memory_of sway "$sway_pid" "$launched_pid"
stop_sway
echo "the program on Wayland with 200 keyboards coming and going (headless sway) ..." >&2
start_sway 640 480
keyboard_attached
launch keyboards "$dir/app/spray"
spray_pid=$launched_pid
wait_wayland_window "$spray_pid" 10
keyboards_come_and_go 200 10
echo "keyboards_start_kb $start_kb" >"$results/keyboards.txt"
echo "keyboards_end_kb $end_kb" >>"$results/keyboards.txt"
kill "$spray_pid"
stop_sway
mv "$results/wayland.txt" "$results/wayland-sway.txt"
fi

if part desktops; then
source "$root/tests/e2e/desktop_lib.sh"
# on_desktop COMMAND...: the command as the compositor's user, on its session bus and its Wayland
# socket, nothing else of this script's environment.
on_desktop() {
  "${as_desktop[@]}" env -i PATH=/usr/bin:/bin DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
    WAYLAND_DISPLAY="$WAYLAND_DISPLAY" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" "$@"
}
for desktop in mutter kwin; do
  echo "the whole program at 1920x1080 (headless $desktop, $runs runs) ..." >&2
  "start_$desktop" 1920 1080 1
  compositor=$(desktop_compositor)
  monitor=$([ "$desktop" = kwin ] && echo Virtual-0 || echo Meta-0)
  "$dir/bench/wayland_measure" "$dir/app/spray" "$runs" --compositor "$compositor" \
    --reference "$dir/bench/wayland_reference" \
    >"$results/wayland-$desktop.txt" 2>&1 || fail "wayland_measure: $(cat "$results/wayland-$desktop.txt")"
  # Exec to the first frame a user sees, read from outside (bench/desktop_visible.py): on mutter
  # one screen cast kept from before the first exec, on KWin its screenshot API polled; the
  # program and the reference client in turn, in the same compositor.
  on_desktop /usr/bin/python3 "$root/bench/desktop_visible.py" "$desktop" "$monitor" "$runs" \
    "$dir/app/spray" "$dir/bench/wayland_reference" >"$results/visible-$desktop.txt" \
    2>"$results/visible-$desktop.err" || fail "desktop_visible: $(cat "$results/visible-$desktop.err")"
  # The compositor's memory while the program sprays, natively and (mutter) through its Xwayland.
  ways=(native)
  [ "$desktop" = mutter ] && ways+=(xwayland)
  for way in "${ways[@]}"; do
    echo "$desktop's memory while the program sprays for 20 s ($way) ..." >&2
    client=("$dir/app/spray")
    [ "$way" = native ] ||
      client=(env -u WAYLAND_DISPLAY DISPLAY="$desktop_display" XAUTHORITY="$desktop_xauthority" "${client[@]}")
    launch spray on_desktop /usr/bin/python3 "$root/bench/desktop_visible.py" "$desktop" "$monitor" \
      hold "${client[@]}"
    wait_for_line "$work/spray.out" '^visible ' 15
    memory_of "$desktop-$way" "$compositor" "$(awk '$1 == "visible" { print $2 }' "$work/spray.out")"
  done
  stop_desktop
done
fi

# The page in a browser: scripts/web.sh's build in the system's headless Chromium (web_bench.mjs).
if part web; then
echo "the web page in headless Chromium ..." >&2
bash "$root/scripts/web.sh" --build >/dev/null
[ -d "$root/tests/web/node_modules" ] || (cd "$root/tests/web" && npm ci --no-audit --no-fund >&2)
node "$root/bench/web_bench.mjs" "$root/build/web" 10 3 >"$results/web.txt" 2>&1 ||
  fail "web_bench: $(cat "$results/web.txt")"
# Lighthouse (three runs of each form), axe-core and a 50 MB picture dropped (web_audit.mjs).
echo "the web page audited: Lighthouse, axe-core, a large picture dropped ..." >&2
node "$root/bench/web_audit.mjs" "$root/build/web" 3 >"$results/web_audit.txt" 2>&1 ||
  fail "web_audit: $(cat "$results/web_audit.txt")"
fi

# field FILE NAME FIELD: the FIELD of the benchmark whose name starts with NAME in a JSON result.
field() {
  awk -v name="\"$2" -v key="\"$3\":" '
    $1 == "\"name\":" { current = $2 }
    $1 == key && index(current, name) == 1 { sub(",", "", $2); print $2 + 0; exit }' "$1"
}
# program CONFIG NAME [min|median|max]: a figure of the whole-program measurement.
program() {
  awk -v name="$2" -v which="${3:-max}" '$1 == name {
    print (which == "min" ? $2 : which == "median" ? $3 : $4) }' "$results/program-$1.txt"
}

# row FIGURE VALUE UNIT TARGET [SHOWN]: one line of the table; TARGET is "<= N", ">= N" or "-";
# VALUE is what the target is checked against, SHOWN (default VALUE) what the table says.
failed=0
row() {
  local verdict="" shown=${5:-}
  [ -n "$shown" ] || shown=$(printf '%.4g' "$2")
  case "$4" in
    "<= "*) awk -v v="$2" -v t="${4#<= }" 'BEGIN { exit !(v <= t) }' && verdict=met || verdict=MISSED ;;
    ">= "*) awk -v v="$2" -v t="${4#>= }" 'BEGIN { exit !(v >= t) }' && verdict=met || verdict=MISSED ;;
  esac
  [ "$verdict" = MISSED ] && failed=$((failed + 1))
  printf '| %-62s | %19s %-3s | %-10s | %-6s |\n' "$1" "$shown" "$3" \
    "$([ "$4" = - ] && echo "" || echo "$4")" "$verdict"
}
# range CONFIG NAME: "min-max" of a whole-program figure; spread CONFIG NAME: "min-max (median)".
range() { printf '%.4g-%.4g' "$(program "$1" "$2" min)" "$(program "$1" "$2" max)"; }
spread() { printf '%s (%.4g)' "$(range "$1" "$2")" "$(program "$1" "$2" median)"; }

brush=$results/brush.json
echo
printf '| %-62s | %23s | %-10s | %-6s |\n' figure measured target ""
printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..64})" "$(printf -- '-%.0s' {1..25})" \
  "$(printf -- '-%.0s' {1..12})" "$(printf -- '-%.0s' {1..8})"
if part headless; then
row "AppFrame, no key (headless, no pauses), median of 5" \
  "$(field "$brush" BM_AppFrame/0_median real_time)" ns "<= 150"
row "AppFrame, Right held, median of 5" "$(field "$brush" BM_AppFrame/1_median real_time)" ns "<= 150"
row "NextRandom, median of 5" "$(field "$brush" BM_NextRandom_median real_time)" ns -
keys_direct=$(field "$brush" BM_FrameKeys/0_median real_time)
keys_recorded=$(field "$brush" BM_FrameKeys/1_median real_time)
row "a frame's 6 key polls and pause, straight to the device" "$keys_direct" ns -
row "the same through the key recording" "$keys_recorded" ns -
row "what the recording adds, of AppFrame (Right held)" "$(awk -v r="$keys_recorded" \
  -v d="$keys_direct" -v a="$(field "$brush" BM_AppFrame/1_median real_time)" \
  'BEGIN { print 100 * (r - d) / a }')" % "<= 1"
recording() { awk -v name="$1" '$1 == name { print $2 }' "$results/recording.txt"; }
row "recording of an hour, keys changing every 0.5 s: runs" "$(recording hour_runs)" "" -
row "the same: in memory" "$(recording hour_memory_kb)" KB "<= 1024"
row "the same: in the PNG (the chunk)" "$(recording hour_png_chunk_kb)" KB "<= 100"
row "spray-picture --replay of the hour, exec to exit" "$replay_s" s "<= 2"
row "spray-picture --replay, the largest file taken: exec to exit" "$(cost largest 3)" s "<= 10"
row "the same: peak memory" "$(cost largest 5)" MB "<= 64"
row "spray-picture --replay, files at and past each limit: peak memory" "$(cost limit 5)" MB \
  "<= 64"
row "refusing a 1 GiB inflate bomb (zeros; runs): peak memory" "$(cost bomb 5)" MB "<= 16"
row "the same: exec to exit" "$(cost bomb 3)" s "<= 0.2"
row "20 s time-lapse of a 5-minute session: size" "$timelapse_mb" MB "<= 3"
row "the same: made in (exec to exit)" "$timelapse_s" s "<= 5"
fi
if part x11; then
for size in 640x480 1920x1080; do
  p=$results/present-$size.json
  row "Present $size, device: median" "$(field "$p" BM_Present/device/ median_us)" us "<= 60"
  row "Present $size, device: p99" "$(field "$p" BM_Present/device/ p99_us)" us -
  row "Present $size, device: CPU per frame" "$(field "$p" BM_Present/device/ cpu_us)" us -
  row "Present $size, whole-screen image: median" "$(field "$p" BM_Present/whole/ median_us)" \
    us -
  row "Present $size, whole-screen image: p99" "$(field "$p" BM_Present/whole/ p99_us)" us -
  row "Present $size, whole image: CPU per frame (all threads)" \
    "$(field "$p" BM_Present/whole/ cpu_us)" us -
  row "Present $size, whole image median / device median" "$(field "$p" BM_Present/whole/ x_device)" \
    x ">= 30"
  row "Present $size, device, frames 14 ms apart: median" \
    "$(field "$p" BM_Present/device-paced/ median_us)" us -
done
p=$results/present-fit-1366x768.json
row "Present 1366x768 --fit (1024x768, blended): median" \
  "$(field "$p" BM_Present/device-fit/ median_us)" us -
row "Present 1366x768 --fit: p99" "$(field "$p" BM_Present/device-fit/ p99_us)" us -
row "Present 1366x768 --fit: CPU per frame" "$(field "$p" BM_Present/device-fit/ cpu_us)" us -
for config in 1920x1080:none 1920x1080:openbox 3840x2160:none 3840x2160:openbox; do
  c=${config/:/-} size=${config%:*} wm=${config#*:}
  at="spray $size, $([ "$wm" = none ] && echo "no window manager" || echo openbox)"
  first_target=- full_hd_target=- cpu_target="<= 3" rss_target=-
  [ "$c" = 1920x1080-openbox ] && first_target="<= 90"
  [ "$size" = 1920x1080 ] && full_hd_target="<= 14.3" cpu_target="<= 0.7" rss_target="<= 14"
  row "$at: exec to first frame" "$(program "$c" first_frame_ms)" ms "$first_target" \
    "$(range "$c" first_frame_ms)"
  row "$at: minimal X11 program, full screen: the same" \
    "$(program "$c" minimal_first_frame_ms)" ms - "$(range "$c" minimal_first_frame_ms)"
  row "$at: minimal X11 program, window over the screen: the same" \
    "$(program "$c" minimal_window_first_frame_ms)" ms - \
    "$(range "$c" minimal_window_first_frame_ms)"
  row "$at: first frame / minimal full-screen program's" "$(program "$c" first_frame_ratio)" x \
    "<= 1.15" "$(range "$c" first_frame_ratio)"
  row "$at: first frame / minimal window program's" \
    "$(program "$c" first_frame_ratio_window)" x - "$(range "$c" first_frame_ratio_window)"
  row "$at: largest gap between frames in the first 1.5 s" "$(program "$c" start_gap_ms)" ms \
    "<= 25" "$(range "$c" start_gap_ms)"
  row "$at: frame period, no key: median" "$(program "$c" period_ms)" ms "$full_hd_target" \
    "$(range "$c" period_ms)"
  row "$at: frame period, no key: p99" "$(program "$c" period_p99_ms)" ms - \
    "$(range "$c" period_p99_ms)"
  row "$at: CPU while spraying, of one core" "$(program "$c" cpu_percent)" % "$cpu_target" \
    "$(range "$c" cpu_percent)"
  row "$at: X server CPU meanwhile" "$(program "$c" xserver_percent)" % - \
    "$(range "$c" xserver_percent)"
  row "$at: peak resident memory (VmHWM)" "$(program "$c" vmhwm_mb)" MB "$rss_target" \
    "$(range "$c" vmhwm_mb)"
  [ "$size" = 1920x1080 ] || continue
  row "$at: key to picture, median of all presses ($((keys * runs)))" \
    "$(program "$c" key_all_median_ms)" ms "<= 6.5"
  row "$at: key to picture, median of one run's $keys presses" "$(program "$c" key_median_ms)" ms \
    - "$(range "$c" key_median_ms)"
  row "$at: key to picture, p90 of all presses" "$(program "$c" key_all_p90_ms)" ms -
  row "$at: key to picture, largest of all presses" "$(program "$c" key_all_max_ms)" ms "<= 17"
  row "$at: Escape to process gone (median)" "$(program "$c" exit_escape_ms median)" ms "<= 60" \
    "$(spread "$c" exit_escape_ms)"
  row "$at: SIGTERM to process gone" "$(program "$c" exit_sigterm_ms)" ms "<= 30" \
    "$(spread "$c" exit_sigterm_ms)"
  row "$at: Alt+F4 to process gone (median)" "$(program "$c" exit_alt_f4_ms median)" ms "<= 60" \
    "$(spread "$c" exit_alt_f4_ms)"
  if [ "$wm" = openbox ]; then
    row "$at: window manager's close to process gone (median)" \
      "$(program "$c" exit_wm_close_ms median)" ms "<= 60" "$(spread "$c" exit_wm_close_ms)"
  fi
  row "$at: exits that left a window or a changed screen" "$(program "$c" exit_left_behind)" "" \
    "<= 0"
done
fi
# wayland NAME [min|median|max]: a figure of the whole program on Wayland (on sway, or on the
# compositor in $on).
wayland() {
  awk -v name="$1" -v which="${2:-median}" '$1 == name {
    print (which == "min" ? $2 : which == "median" ? $3 : $4) }' "$results/wayland-${on:-sway}.txt"
}
reference() { on=$1 wayland reference_compositor_percent; }
# visible N: the median of column N of the first-visible-frame runs on $on (2: spray, 3: the
# reference client).
visible() {
  awk -v n="$1" '$1 == "visible_ms" { print $n }' "$results/visible-$on.txt" | sort -n |
    awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
# visible_rows HOW TARGET: exec to the first visible frame on $on, read as HOW says, beside the
# reference client's; TARGET for their ratio.
visible_rows() {
  row "$at 1920x1080: exec to first visible frame (median, $1)" "$(visible 2)" ms -
  row "$at: the reference client's first visible frame (median)" "$(visible 3)" ms -
  row "$at: first visible frame / the reference client's" \
    "$(awk -v a="$(visible 2)" -v b="$(visible 3)" 'BEGIN { printf "%.2f", a / b }')" x "$2"
}
reference_rows() {
  [ -n "$(reference "$on")" ] || return 0
  row "$on: compositor CPU with the reference client instead" "$(reference "$on")" % -
  row "$on: compositor CPU, spray / reference client (median)" \
    "$(wayland compositor_ratio)" "x" "<= 1.2"
}
# memory_row NAME WHAT: the compositor's memory growth over 20 s of spraying (memory_of).
memory_row() {
  local m=$results/memory-$1.txt
  row "$2: compositor RssAnon, 20 s spraying: growth" \
    "$(awk '$1 == "grown_mb" { print $2 }' "$m")" MB "<= 50" \
    "$(awk '{ v[$1] = $2 } END { printf "+%d (%d to %d)", v["grown_mb"], v["start_mb"], v["most_mb"] }' "$m")"
}
if part wayland; then
on=sway
at="spray on Wayland"
row "$at 1920x1080: exec to first frame (median)" "$(wayland first_frame_ms)" ms "<= 150"
visible_rows "grim" "<= 2"
row "$at: frame period, no key: median" "$(wayland period_ms)" ms "<= 14.5"
row "$at: frame period, no key: p99 (largest)" "$(wayland period_p99_ms max)" ms -
row "$at: CPU while spraying, of one core (median)" "$(wayland cpu_percent)" % "<= 0.5"
row "$at: compositor CPU meanwhile (median)" "$(wayland compositor_percent)" % -
reference_rows
memory_row sway "$at 1920x1080"
row "$at: peak resident memory (largest)" "$(wayland vmhwm_mb max)" MB "<= 32"
row "$at: anonymous + shared memory (largest)" "$(wayland private_mb max)" MB "<= 12"
row "$at: threads" "$(wayland threads max)" "" -
keyboards() { awk -v name="$1" '$1 == name { print $2 }' "$results/keyboards.txt"; }
row "$at 640x480: heap growth over 200 new keyboards" \
  "$(($(keyboards keyboards_end_kb) - $(keyboards keyboards_start_kb)))" KB "<= 2048"
fi
if part desktops; then
for on in mutter kwin; do
  at="spray on $on"
  row "$at 1920x1080: exec to first frame (median)" "$(wayland first_frame_ms)" ms -
  if [ "$on" = mutter ]; then
    visible_rows "screen cast" -
  else
    visible_rows "polled" -
    row "$at: the poll's resolution: one ScreenShot2 capture (median)" \
      "$(awk '$1 == "poll_ms" { print $2 }' "$results/visible-kwin.txt")" ms -
  fi
  row "$at: CPU while spraying, of one core (median)" "$(wayland cpu_percent)" % "<= 5"
  row "$at: compositor CPU meanwhile (median)" "$(wayland compositor_percent)" % -
  reference_rows
  memory_row "$on-native" "$at"
  [ "$on" = kwin ] || memory_row "$on-xwayland" "$at's Xwayland"
done
fi
# The page in a browser.
if part web; then
web() { awk -v name="$1" '$1 == name { print $2 }' "$results/web.txt"; }
row "web page: load to first frame, localhost, median of 10" "$(web first_frame_median_ms)" ms "<= 100"
row "web page: load to first frame, first load, fresh profile" "$(web first_frame_cold_ms)" ms -
row "web page: .wasm + .js, uncompressed" "$(web wasm_js_kb)" KB "<= 250"
row "web page: every file, gzipped, in all" "$(web page_kb_gzip)" KB "<= 60"
row "web page: main-thread time per frame, no key" "$(web main_thread_us_nokey)" us "<= 300"
row "web page: main-thread time per frame, Right held" "$(web main_thread_us_right)" us -
row "web page: of it in script (program and page), no key" "$(web script_us_nokey)" us -
row "web page: of it in script, Right held" "$(web script_us_right)" us -
row "web page: the program's worker, CPU time per frame, no key" "$(web worker_us_nokey)" us -
row "web page: the program's worker, CPU time per frame, Right held" "$(web worker_us_right)" us -
row "web page: frame period, no key (mean)" "$(web frame_period_ms_nokey)" ms -
row "web page, phone: main thread per frame, moving finger steers" "$(web main_thread_us_touch)" us "<= 200"
row "web page, phone: of it in script" "$(web script_us_touch)" us -
row "web page, phone: main thread per frame, finger held, steers" "$(web main_thread_us_touch_held)" us -
row "web page: its renderer's CPU while hidden, of one core" "$(web hidden_core_percent)" % "<= 0.5"
row "web page: its renderer's CPU while shown, of one core" "$(web visible_core_percent)" % -
row "8 x 8 box every 14 ms, bare page: main-thread per frame" "$(web floor_main_thread_us)" us -
row "8 x 8 box every 14 ms, bare page: of it in script" "$(web floor_script_us)" us -
audit() { awk -v name="$1" '$1 == name { print $2 }' "$results/web_audit.txt"; }
for form in mobile desktop; do
  for category in performance:98 accessibility:100 best_practices:100 seo:100; do
    row "web page: Lighthouse $form, ${category%%:*} (median of 3)" \
      "$(audit "lighthouse_${form}_${category%%:*}")" "" ">= ${category##*:}"
  done
  row "web page: Lighthouse $form, layout shift" "$(audit "lighthouse_${form}_cls")" "" "<= 0"
done
row "web page: axe-core violations, best practices too, 5 states" "$(audit axe_violations)" "" "<= 0"
row "web page: longest main-thread task, 50 MB picture dropped" "$(audit drop_longest_task_ms)" ms "<= 50"
fi
echo
echo "$(nproc) CPUs: $(lscpu | sed -n 's/^Model name: *//p' | head -n1)."
part web && echo "$(chromium --version 2>/dev/null | head -n1), emscripten $(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\).*/\1/p')."
echo "Raw results: $results"
[ "$failed" -eq 0 ] || echo "$failed figure(s) missed their target."
