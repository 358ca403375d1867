# Alt+Enter and --window under an X11 window manager, the user on the second of two monitors where
# the window manager knows them: the program starts full screen on the pointer's monitor; Alt+Enter
# gives a 4:3 window at the picture's whole factor, centred on that monitor, in the window
# manager's frame; Alt+Enter again is full screen on the same monitor with the picture as it is now
# (paint made in the window shows); twice, and F12 in the window saves the picture it shows;
# Escape ends it with 0; --window starts in that window.
# A window manager that takes a screen-sized window's resize for a legacy full-screen request
# (metacity, mutter) must not keep it full screen or move the picture off-centre, and a
# compositing one (mutter, xfwm4, kwin_x11) must show the window as it is, not as it was.
#
#   [outputs=2] x11_window_managers.sh WM
#
# WM: openbox, xfwm4, i3, metacity, kwin_x11 or mutter, in Xvfb; mutter-xwayland or
# kwin-xwayland: the program on the Xwayland of a headless mutter or KWin with two monitors
# (desktop_lib.sh: keys and the pointer through the compositor, screenshots of its monitor); with
# first_monitor_size=WxH (mutter-xwayland) the first of them is of that size.
#
# Xvfb has one RandR output; two monitors on it are RandR monitors without an output of their own
# (screen_monitors). openbox, i3 and metacity place windows by those; xfwm4 (through GTK), kwin_x11
# and mutter by outputs, for which that screen is one wide monitor: they run on one 1920 x 1080
# screen, and with outputs=2 in an X server with two real outputs of 1920 x 1080 (Xorg's dummy
# driver, start_xorg_outputs), on the second. i3 floats the program's window (it asks for a fixed size when it is made), as it does
# dialogs, and frames it with its title bar.
source "$(dirname "$0")/lib.sh"
wm=${1:?which window manager}
case $wm in
  openbox | i3 | metacity) monitors=2 ;;
  xfwm4 | kwin_x11 | mutter) monitors=$([ "${outputs:-1}" -eq 2 ] && echo 2 || echo 1) ;;
  mutter-xwayland | kwin-xwayland) monitors=2 && source "$(dirname "$0")/desktop_lib.sh" ;;
  *) fail "unknown window manager $wm" ;;
esac
xwayland=$([ "${wm%-xwayland}" != "$wm" ] && echo 1 || echo 0)
# The user's monitor: the second of two side by side (1920 x 1080, after one of 1920 x 1080 unless
# told), or the only one.
first_width=1920
[ -z "${first_monitor_size:-}" ] || first_width=${first_monitor_size%x*}
mx=$(((monitors - 1) * first_width))

# on_x COMMAND...: an X client on the program's display (under a compositor as its user, on its
# Xwayland).
on_x() { "${x_client[@]}" "$@"; }
x_client=()

# key NAME SECONDS: a key held, from the X server's keyboard or the compositor's (Right, Escape).
key() {
  if [ "$xwayland" -eq 1 ]; then
    local -A code=([Right]=106 [Escape]=1 [F12]=88)
    desktop_press "${code[$1]}" "$2"
  else
    hold "$1" "$2"
  fi
}

alt_enter() {
  if [ "$xwayland" -eq 1 ]; then
    desktop_send key 56 1 # Left Alt down, Enter pressed, Alt up: evdev codes
    desktop_press 28 0.1
    desktop_send key 56 0
  else
    xdotool keydown alt keydown Return sleep 0.1 keyup Return keyup alt
  fi
}

# start_spray NAME [OPTION]: the program, its window up; sets spray_pid and window.
start_spray() {
  local name=$1
  shift
  if [ "$xwayland" -eq 1 ]; then
    desktop_run "$name" env -u WAYLAND_DISPLAY "$SPRAY" "$@"
  else
    launch "$name" "$SPRAY" "$@"
  fi
  spray_pid=$launched_pid
  wait_window "You can't See This!" 10 "${x_client[@]}"
  window=$(on_x xdotool search --name "You can't See This!" | head -n 1)
}

# geometry: the program's window as "X Y W H" in the screen's coordinates.
geometry() {
  on_x xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}

# wait_full_screen: until the window covers the user's monitor, at most 5 s; then a moment for
# the picture to be drawn.
wait_full_screen() {
  local i
  for i in $(seq 50); do
    [ "$(geometry)" = "$mx 0 1920 1080" ] && { sleep 0.3; return; }
    sleep 0.1
  done
  fail "$1: the window is $(geometry), not over the monitor at $mx, 0"
}

# wait_window_mode: until the window is 4:3 at a whole factor and smaller than the monitor, at
# most 5 s; then a moment for the window manager to place it and the picture to be drawn.
wait_window_mode() {
  local i x y w h
  for i in $(seq 50); do
    read -r x y w h < <(geometry)
    [ "$w" -lt 1920 ] && [ $((w % 640)) -eq 0 ] && [ $((w / 640 * 480)) -eq "$h" ] &&
      { sleep 0.5; return; }
    sleep 0.1
  done
  fail "$1: the window is $(geometry), not 4:3 at a whole factor within the monitor"
}

# monitor_shot NAME: a screenshot of the user's monitor alone, as $work/NAME.ppm.
monitor_shot() {
  if [ "$xwayland" -eq 1 ]; then
    desktop_screenshot "$1" "$([ "$wm" = kwin-xwayland ] && echo Virtual-1 || echo Meta-1)"
  else
    screenshot "$1-screen"
    convert "$work/$1-screen.ppm" -crop "1920x1080+$mx+0" +repage "ppm:$work/$1.ppm"
  fi
}

# full_screen NAME: the window covers the user's monitor, which shows the picture doubled and
# centred; sets paint_x1 (where the paint ends on the right).
full_screen() {
  wait_full_screen "$1"
  monitor_shot "$1"
  "$SCREEN_CHECK" blocks "$work/$1.ppm" 320 60 1280 960 2 >/dev/null ||
    fail "$1: not the full-screen picture, doubled at 320, 60 of the monitor"
  facts "$1"
  read -r _ _ paint_x1 _ <<<"$paint_box"
}

# toplevel: the window manager's frame around the program's window (the ancestor below the root).
toplevel() {
  local w=$window parent
  for _ in 1 2 3 4 5; do
    parent=$(on_x xwininfo -children -id "$w" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ "$parent" = "$(on_x xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" ] && break
    w=$parent
  done
  echo "$w"
}

# in_window NAME: the program's window is 640 F x 480 F (F a whole factor), its frame centred on
# the user's monitor within 48 pixels (a window manager may move what it is given by about a title
# bar), the frame at least a title bar taller than the window, and the paint inside it.
in_window() {
  wait_window_mode "$1"
  local x y w h fx fy fw fh
  read -r x y w h < <(geometry)
  read -r fx fy fw fh < <(window=$(toplevel) geometry)
  [ $((w % 640)) -eq 0 ] && [ $((w / 640 * 480)) -eq "$h" ] ||
    fail "$1: the window is $w x $h, not 4:3 at a whole factor"
  local dx=$((fx + fw / 2 - mx - 960)) dy=$((fy + fh / 2 - 540))
  [ "${dx#-}" -le 48 ] && [ "${dy#-}" -le 48 ] ||
    fail "$1: the window is $w x $h at $x, $y in a frame $fw x $fh at $fx, $fy, not centred on the monitor at $mx, 0"
  [ $((fh - h)) -ge 15 ] || fail "$1: no title bar: the window is $w x $h in a frame $fw x $fh"
  monitor_shot "$1"
  facts "$1" $((x - mx)) "$y" $((x - mx + w)) $((y + h))
  [ "$paint_box" != none ] || fail "$1: no paint in the window"
  kill -0 "$wm_pid" 2>/dev/null || fail "$1: $wm has ended"
  echo "ok: $wm: $1: a $w x $h window at $x, $y in a $fw x $fh frame, off the monitor's centre by $dx, $dy"
}

if [ "$xwayland" -eq 1 ]; then
  if [ -n "${first_monitor_size:-}" ]; then
    start_mutter "$first_monitor_size" 1920x1080
  else
    "start_${wm%-xwayland}" 1920 1080 2
  fi
  x_client=("${as_desktop[@]}" env DISPLAY="$desktop_display" XAUTHORITY="$desktop_xauthority")
  wm_pid=${mutter_pid:-$kwin_pid}
  desktop_pointer $((mx + 960)) 540
else
  if [ "${outputs:-1}" -eq 2 ]; then
    start_xorg_outputs 2
  elif [ "$monitors" -eq 2 ]; then
    start_xvfb 3840 1080
    launch monitors "$SCREEN_MONITORS" 1920x1080+0+0 1920x1080+1920+0
    wait_for_line "$work/monitors.out" '^monitors 2$' 5
  else
    start_xvfb 1920 1080
  fi
  start_window_manager "$wm"
  xdotool mousemove $((mx + 960)) 540
fi

start_spray spray
full_screen full
echo "ok: $wm: full screen on the monitor at $mx, 0"
for round in 1 2; do
  alt_enter
  in_window "window-$round"
  if [ "$round" -eq 1 ]; then # F12 in the window saves the picture it shows
    mkdir -p "$XDG_PICTURES_DIR"
    chmod 777 "$XDG_PICTURES_DIR" # for the desktop's user on a compositor's Xwayland
    read -r x y w _ < <(geometry)
    key F12 0.1
    check_saved monitor_shot $((x - mx)) "$y" $((w / 640))
  fi
  before=$paint_x1
  key Right 0.3 # paint that only the picture as it is now holds
  alt_enter
  full_screen "full-$round"
  [ "$paint_x1" -gt "$before" ] ||
    fail "full-$round: the paint ends at $paint_x1, as before the window's, not the picture as it is now"
  echo "ok: $wm: full screen again on the same monitor, round $round, paint now to $paint_x1"
done
key Escape 0.2
wait_exit "$spray_pid" 5
[ "$exit_status" -eq 0 ] || fail "Escape: spray ended with $exit_status"

start_spray spray-window --window
in_window started-in-window
key Escape 0.2
wait_exit "$spray_pid" 5
[ "$exit_status" -eq 0 ] || fail "--window, Escape: spray ended with $exit_status"
