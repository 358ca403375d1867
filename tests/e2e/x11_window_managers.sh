# Alt+Enter under an X11 window manager: from full screen into a 4:3 window at the picture's
# whole factor, centred on the screen, and back to full screen, twice; and --window starts in that
# window. A window manager that takes a screen-sized window's resize for a legacy full-screen
# request (metacity, mutter) must not keep it full screen or move the picture off-centre.
#
#   x11_window_managers.sh WM     (openbox, metacity or mutter)
source "$(dirname "$0")/lib.sh"
wm=${1:?which window manager}

alt_enter() {
  xdotool keydown alt keydown Return sleep 0.1 keyup Return keyup alt
  sleep 0.8
}

# full_screen NAME: the screen shows the picture full screen, doubled and centred.
full_screen() {
  screenshot "$1"
  "$SCREEN_CHECK" blocks "$work/$1.ppm" 320 60 1280 960 2 >/dev/null ||
    fail "$1: not the full-screen picture, doubled at 320, 60"
}

# in_window NAME: the program's window is 640 F x 480 F (F a whole factor), centred on the screen
# with its frame (_NET_FRAME_EXTENTS) within 48 pixels (a window manager may move what it is
# given by about a title bar), and the paint inside it.
in_window() {
  local x y w h left right top bottom
  read -r x y w h < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
         /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
    sed -n 's/.* = //p' | tr -d ',' | awk '{ print $1 + 0, $2 + 0, $3 + 0, $4 + 0 }')
  [ $((w % 640)) -eq 0 ] && [ $((w / 640 * 480)) -eq "$h" ] ||
    fail "$1: the window is $w x $h, not 4:3 at a whole factor"
  local dx=$(((x - left + x + w + right) / 2 - 960)) dy=$(((y - top + y + h + bottom) / 2 - 540))
  [ "${dx#-}" -le 48 ] && [ "${dy#-}" -le 48 ] ||
    fail "$1: the window is $w x $h at $x, $y (frame $left $right $top $bottom), not centred"
  screenshot "$1"
  facts "$1" "$x" "$y" $((x + w)) $((y + h))
  [ "$paint_box" != none ] || fail "$1: no paint in the window"
  echo "ok: $wm: $1: a $w x $h window at $x, $y, its frame's centre off by $dx, $dy"
}

start_xvfb 1920 1080
start_window_manager "$wm"
launch spray "$SPRAY"
spray_pid=$launched_pid
wait_window "You can't See This!" 10
window=$(xdotool search --name "You can't See This!" | head -n 1)
sleep 0.5
full_screen full
for round in 1 2; do
  alt_enter
  in_window "window-$round"
  alt_enter
  full_screen "full-$round"
  echo "ok: $wm: full screen again, round $round"
done
hold Escape 0.2
wait_exit "$spray_pid" 5
[ "$exit_status" -eq 0 ] || fail "Escape: spray ended with $exit_status"

launch spray-window "$SPRAY" --window
spray_pid=$launched_pid
wait_window "You can't See This!" 10
window=$(xdotool search --name "You can't See This!" | head -n 1)
sleep 0.8
in_window started-in-window
hold Escape 0.2
wait_exit "$spray_pid" 5
[ "$exit_status" -eq 0 ] || fail "--window, Escape: spray ended with $exit_status"
