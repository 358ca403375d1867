# Alt+Enter and --window natively on Wayland.
#
#   wayland_window_mode.sh DESKTOP     (sway, mutter or kwin)
#
# mutter and KWin, two 1920 x 1080 monitors, the user on the second: Alt+Enter gives a 4:3 window
# at the picture's factor (1280 x 960), on that monitor, centred (its frame's centre within 48
# pixels of the monitor's; vertically as mutter places a new window, a third of the spare rows
# above it), decorated (KWin: its own frame; mutter: libdecor's title bar, when its cairo plugin
# is installed), the keys still reaching it; Alt+Enter again gives full screen on the same
# monitor, the picture doubled, centred and drawn anew; twice. --window starts in that window.
# The place is the compositor's choice (a client has no say): both centre a new window. With
# second_monitor_size=WxH (mutter alone) the user's monitor is of that size, the other 1920 x 1080:
# on 2560 x 1440 full screen is three times (1920 x 1440 at 320, 0), the window still 1280 x 960
# (at 3, 1440 rows leave no room for a frame), and the paint where the window showed it, scaled.
#
# sway tiles a window that is not full screen: Alt+Enter gives the window sway tiles, and a window
# resized by the user (floating, 900 x 700) still goes back to the full-screen picture, doubled and
# centred on the output, the paint kept, not the window's layout left in a corner.
source "$(dirname "$0")/lib.sh"
desktop=${1:?which desktop}
case $desktop in
  sway) source "$(dirname "$0")/sway_lib.sh" ;;
  mutter | kwin) source "$(dirname "$0")/desktop_lib.sh" ;;
  *) fail "unknown desktop $desktop" ;;
esac
# Natively on Wayland leaks are told apart only with whole stacks, too slow for held keys
# (wayland_exit.sh looks for them).
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"

sway_alt_enter() {
  wtype -M alt -P Return -s 100 -p Return -m alt
  sleep 0.8
}

sway_window_mode() {
  spray_on_sway 1920 1080
  sleep 0.3
  press Right 0.5
  sleep 0.1
  wayland_screenshot full
  "$SCREEN_CHECK" blocks "$work/full.ppm" 320 60 1280 960 2 >/dev/null || fail "full: not doubled at 320, 60"
  facts full
  full_paint=$paint_box

  sway_alt_enter
  # sway tiles it: over the whole workspace, the only window there, and not full screen.
  local mode
  mode=$(sway_fullscreen_mode "$spray_pid")
  [ "$mode" = 0 ] || fail "Alt+Enter: sway has the window full screen (mode $mode)"
  wayland_screenshot tiled
  facts tiled
  [ "$grey" -gt 0 ] || fail "tiled: no paint in the window"
  echo "ok: Alt+Enter gives the window sway tiles, the picture in it"
  swaymsg "[pid=$spray_pid] floating enable, resize set 900 700" >/dev/null ||
    fail "sway could not resize the window"
  sleep 0.8
  wayland_screenshot resized
  facts resized
  [ "$grey" -gt 0 ] || fail "resized: no paint in the window"
  echo "ok: in a window resized to 900 x 700 the picture is shown"

  sway_alt_enter
  wayland_screenshot full-again
  "$SCREEN_CHECK" blocks "$work/full-again.ppm" 320 60 1280 960 2 >/dev/null ||
    fail "full screen after the resize: not the picture doubled at 320, 60"
  facts full-again
  read -r x0 y0 _ _ <<<"$paint_box"
  read -r s0 t0 _ _ <<<"$full_paint"
  [ "$x0" -le "$s0" ] && [ "$y0" -le "$t0" ] || fail "the paint of the start is gone: $full_paint, now $paint_box"
  echo "ok: full screen again after the resize, doubled and centred, paint at $paint_box"
  press Escape 0.3
  wait_exit "$spray_pid" 5
}

# The user's monitor: the second, from 1920 (mutter puts a larger one at the left edge instead).
monitor=$([ "$desktop" = kwin ] && echo Virtual-1 || echo Meta-1)
left=1920 top=0 width=1920 height=1080
[ -z "${second_monitor_size:-}" ] || { width=${second_monitor_size%x*} height=${second_monitor_size#*x}; }
# The full-screen picture there (factor, picture_left, picture_top), and the window's factor: the
# largest that leaves room for a frame (64 rows, 32 columns).
picture_on "$width" "$height"
window_factor=$((($width - 32) / 640 < ($height - 64) / 480 ? ($width - 32) / 640 : ($height - 64) / 480))

alt_enter() {
  desktop_send key 56 1
  desktop_press 28 0.1
  desktop_send key 56 0
  sleep 1
}

# full_screen NAME: the window is full screen on the user's monitor, which shows the picture
# enlarged (doubled on 1920 x 1080) and centred (black around it, nothing of the desktop); sets
# paint_box.
full_screen() {
  local i
  for i in 1 2 3 4; do # a compositor may show the last frame of the window for a moment
    desktop_window "$1" "$monitor" "$left"
    "$SCREEN_CHECK" blocks "$work/$1.ppm" "$picture_left" "$picture_top" $((640 * factor)) \
      $((480 * factor)) "$factor" >/dev/null && break
    [ "$i" -lt 4 ] ||
      fail "$1: not the full-screen picture, $factor times at $picture_left, $picture_top of $monitor (window $window_box)"
    sleep 0.5
  done
  [ "$window_full" -eq 1 ] || fail "$1: the window ($window_box) is not full screen"
  facts "$1"
  [ "$paint_box" != none ] || fail "$1: no paint"
  echo "ok: $desktop: $1: full screen on $monitor, $factor times and centred, paint in $paint_box"
}

# in_window NAME: a 640 F x 480 F window at the window's factor F (2 on 1920 x 1080) on the
# user's monitor, its frame centred within 48 pixels, the picture inside it, with its paint,
# centred in it.
in_window() {
  desktop_window "$1" "$monitor" "$left"
  local x y w h fx fy fw fh
  read -r x y w h <<<"$window_box"
  read -r fx fy fw fh <<<"$frame_box"
  [ "$window_full" -eq 0 ] || fail "$1: the window is still full screen"
  local want_w=$((640 * window_factor)) want_h=$((480 * window_factor))
  [ "$w x $h" = "$want_w x $want_h" ] ||
    fail "$1: the window is $w x $h at $x, $y, not $want_w x $want_h (4:3 at $window_factor)"
  # mutter puts a third of the spare rows above a new window, two thirds below (centred on
  # 1920 x 1080 within 48 rows; 81 rows above the centre on 2560 x 1440); KWin centres it.
  local centre_y=$((height / 2))
  [ "$desktop" = kwin ] || centre_y=$(((height - fh) / 3 + fh / 2))
  local dx=$((fx + fw / 2 - width / 2)) dy=$((fy + fh / 2 - centre_y))
  [ "${dx#-}" -le 48 ] && [ "${dy#-}" -le 48 ] ||
    fail "$1: the window is at $x, $y of $monitor (frame $frame_box), not centred"
  facts "$1" "$x" "$y" $((x + w)) $((y + h))
  local px0 py0 px1 py1
  read -r px0 py0 px1 py1 <<<"$paint_box"
  [ "$paint_box" != none ] || fail "$1: no paint in the window"
  local cx=$(((px0 + px1) / 2 - x - w / 2)) cy=$(((py0 + py1) / 2 - y - h / 2))
  [ "${cx#-}" -le $((24 * window_factor)) ] && [ "${cy#-}" -le $((24 * window_factor)) ] ||
    fail "$1: the paint ($paint_box) is not near the window's centre"
  echo "ok: $desktop: $1: a $w x $h window at $x, $y of $monitor (frame $frame_box), paint in $paint_box"
}

# decorated NAME: the window has a frame (KWin's), or a title bar (libdecor's, on mutter): a row
# above the content that is neither black nor the desktop's background colour there.
decorated() {
  local x y w h fx fy fw fh
  read -r x y w h <<<"$window_box"
  read -r fx fy fw fh <<<"$frame_box"
  if [ "$desktop" = kwin ]; then
    [ "$fh" -gt "$h" ] || fail "$1: KWin draws no frame around the window ($frame_box, content $window_box)"
  else
    [ "$y" -ge 20 ] || fail "$1: no room for a title bar above the window at $y"
    # A title bar: above the window's content, across its middle, unlike the background beside it.
    local bar beside
    bar=$(convert "ppm:$work/$1.ppm" -crop "$((w / 2))x1+$((x + w / 4))+$((y - 10))" -format '%[fx:mean]' info:)
    beside=$(convert "ppm:$work/$1.ppm" -crop "$((w / 2))x1+$((x + w / 4))+$((y + h + 20))" -format '%[fx:mean]' info:)
    awk -v a="$bar" -v b="$beside" 'BEGIN { d = a - b; exit !(d > 0.02 || d < -0.02) }' ||
      fail "$1: no title bar above the window (mean $bar, the background's $beside)"
  fi
  echo "ok: $desktop: $1: decorated"
}

decor_plugin=$(ls ${LIBDECOR_PLUGIN_DIR:-/usr/lib/*/libdecor/plugins-1}/libdecor-cairo.so 2>/dev/null || true)

desktop_window_mode() {
  if [ -n "${second_monitor_size:-}" ]; then
    start_mutter 1920x1080 "$second_monitor_size"
    read -r left top width height <<<"$(desktop_monitor "$monitor")"
  else
    "start_$desktop" 1920 1080 2
  fi
  desktop_pointer $((left + width / 2)) $((top + height / 2))
  launch spray "$SPRAY"
  spray_pid=$launched_pid
  sleep 1.5
  full_screen full
  local round
  for round in 1 2; do
    alt_enter
    in_window "window-$round"
    # A title bar on mutter needs libdecor's cairo plugin (recommended, not required).
    if [ "$round" -eq 1 ] && { [ "$desktop" = kwin ] || [ -n "$decor_plugin" ]; }; then
      decorated "window-$round"
    fi
    desktop_press 106 0.6 # Right: some 40 frames, well right of the start
    sleep 0.3
    desktop_window "window-$round-keys" "$monitor" "$left"
    read -r x y w h <<<"$window_box"
    facts "window-$round-keys" "$x" "$y" $((x + w)) $((y + h))
    local px0 py0 px1 py1
    read -r px0 py0 px1 py1 <<<"$paint_box"
    [ "$px1" -gt $((x + w / 2 + 40)) ] || fail "window-$round: Right did not reach the window (paint $paint_box)"
    # Full screen shows the same picture at 320, 60 (on 1920 x 1080, at the window's factor): the
    # paint where it was in the window, moved by the window's place and scaled from the window's
    # factor to full screen's (within a picture pixel or two: it still sprays).
    local l=$picture_left t=$picture_top f=$factor wf=$window_factor
    local want="$((l + (px0 - x) * f / wf)) $((t + (py0 - y) * f / wf)) $((l + (px1 - x) * f / wf)) $((t + (py1 - y) * f / wf))"
    alt_enter
    full_screen "full-$round"
    local got=($paint_box) expect=($want) i
    for i in 0 1 2 3; do
      local d=$((got[i] - expect[i]))
      [ "${d#-}" -le $((2 * factor)) ] || fail "full-$round: paint in $paint_box, not in $want as the window showed it"
    done
  done
  desktop_press 1 0.3
  wait_exit "$spray_pid" 5
  [ "$exit_status" -eq 0 ] || fail "Escape: spray ended with $exit_status"

  launch spray-window "$SPRAY" --window
  spray_pid=$launched_pid
  sleep 1.5
  in_window started-in-window
  desktop_press 1 0.3
  wait_exit "$spray_pid" 5
  [ "$exit_status" -eq 0 ] || fail "--window, Escape: spray ended with $exit_status"
}

if [ "$desktop" = sway ]; then sway_window_mode; else desktop_window_mode; fi
