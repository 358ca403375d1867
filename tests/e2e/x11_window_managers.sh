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

# in_window NAME: the program's window is 640 F x 480 F (F a whole factor), its centre within 40
# pixels of the screen's (a title bar moves it down a little), and the paint inside it.
in_window() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ $((WIDTH % 640)) -eq 0 ] && [ $((WIDTH / 640 * 480)) -eq "$HEIGHT" ] ||
    fail "$1: the window is $WIDTH x $HEIGHT, not 4:3 at a whole factor"
  local dx=$((X + WIDTH / 2 - 960)) dy=$((Y + HEIGHT / 2 - 540))
  [ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 40 ] ||
    fail "$1: the window is $WIDTH x $HEIGHT at $X, $Y, not centred"
  screenshot "$1"
  facts "$1" "$X" "$Y" $((X + WIDTH)) $((Y + HEIGHT))
  [ "$paint_box" != none ] || fail "$1: no paint in the window"
  echo "ok: $wm: $1: a $WIDTH x $HEIGHT window at $X, $Y"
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
