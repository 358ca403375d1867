# Alt+Enter shows the taken screen in a window and back: on a 1600 x 1000 desktop the full
# screen holds the picture doubled at 160, 20; the window is 640 x 480 (a doubled picture would
# leave no room for a frame), centred, the picture in it exact; resized, the window keeps whole
# steps with black bars; Alt+Enter again gives the full screen back with the same picture. Held
# down, Alt+Enter switches once. (No window manager here: the window has no frame.)
source "$(dirname "$0")/lib.sh"

# alt_enter ENTER_KEY: Alt with that Enter, pressed once; waits for the repaint that follows.
alt_enter() {
  local before
  before=$(lines "$work/probe.out")
  xdotool keydown alt keydown "$1" sleep 0.1 keyup "$1" keyup alt
  wait_for_line "$work/probe.out" '^exposed$' 2 "$before"
  sleep 0.3
}

# geometry: the probe window's place and size into X, Y, WIDTH and HEIGHT.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

# shows NAME X Y W H: a screenshot NAME holds exactly the picture at X, Y, W x H, black around.
shows() {
  screenshot "$1"
  "$SCREEN_CHECK" picture "$work/$1.ppm" "$2" "$3" "$4" "$5" >/dev/null ||
    fail "$1: not the picture at $2, $3, $4 x $5: $("$SCREEN_CHECK" picture "$work/$1.ppm" "$2" "$3" "$4" "$5")"
}

start_xvfb 1600 1000
launch probe "$PROBE" 40
wait_for_line "$work/probe.out" '^ready$' 10
window=$(xdotool search --name "device probe")
wait_focus "device probe" 10
shows full 160 20 1280 960

alt_enter Return
geometry
[ "$WIDTH x $HEIGHT at $X, $Y" = "640 x 480 at 480, 260" ] ||
  fail "the window is $WIDTH x $HEIGHT at $X, $Y"
shows window 480 260 640 480
echo "ok: Alt+Enter gives a 640 x 480 window in the middle"

xdotool windowmove "$window" 0 0 windowsize "$window" 1500 990
sleep 0.5
shows wide 110 15 1280 960
xdotool windowsize "$window" 900 500
sleep 0.5
shows narrow 130 10 640 480
echo "ok: the resized window keeps whole steps, black around"

alt_enter KP_Enter
shows full-again 160 20 1280 960
echo "ok: Alt+Enter again: full screen with the same picture"

xdotool keydown alt keydown Return sleep 1.5 keyup Return keyup alt
sleep 0.5
shows held 480 260 640 480  # the window is placed anew
kill -0 "$launched_pid" 2>/dev/null || fail "the probe ended"
echo "ok: Alt+Enter held switches once"
