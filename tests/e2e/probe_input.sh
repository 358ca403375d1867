# Keys reach the device only while its window has the keyboard focus: held keys are seen down and
# released keys up; when another window takes the focus every key is up at once, even one still
# held, and keys typed there are never seen; a key held as the focus comes back is down. A window
# covering the picture and going away again leaves the picture whole (the device repaints it
# itself).
source "$(dirname "$0")/lib.sh"

start_xvfb 640 480
launch probe "$PROBE" 30
probe_pid=$launched_pid
wait_for_line "$work/probe.out" '^ready$' 10
wait_focus "device probe" 10

# X key name and virtual-key code
for key in "Right 39" "Left 37" "Up 38" "Down 40" "c 67" "Escape 27" "0 48" "7 55" \
  "Alt_L 18" "Alt_R 18" "Return 13" "KP_Enter 13" "F12 123"; do
  read -r name code <<<"$key"
  before=$(lines "$work/probe.out")
  hold "$name" 0.15
  wait_for_line "$work/probe.out" "^up $code\$" 2 "$before"
  has_line "$work/probe.out" "^down $code\$" "$before" || fail "$name was never seen down"
done

# Focus moves to another program's window, over part of the picture, while Left is held.
xdotool keydown Left
wait_for_line "$work/probe.out" '^down 37$' 2
launch other xlogo -geometry 300x200+100+100
other_pid=$launched_pid
xdotool search --sync --onlyvisible --class xlogo windowfocus --sync >/dev/null
wait_for_line "$work/probe.out" '^up 37$' 2
xdotool keyup Left
before=$(lines "$work/probe.out")
hold Right 0.3
sleep 0.2
has_line "$work/probe.out" '^down 39$' "$before" && fail "a key typed into another window was seen"
screenshot covered
"$SCREEN_CHECK" picture "$work/covered.ppm" 0 0 640 480 >/dev/null &&
  fail "the other window does not cover the picture"

# Down pressed in the other window and held as the focus comes back: down then, up when released.
# Without the server's key repeat, which would press it again once the focus is back.
xset r off
before=$(lines "$work/probe.out")
xdotool keydown Down
sleep 0.2
xdotool search --sync --name "device probe" windowfocus --sync >/dev/null
wait_for_line "$work/probe.out" '^down 40$' 2 "$before"
xdotool keyup Down
wait_for_line "$work/probe.out" '^up 40$' 2 "$before"
xset r on

# The other window goes; the device is told and the picture under it must be back.
before=$(lines "$work/probe.out")
kill "$other_pid"
wait "$other_pid" 2>/dev/null || true
wait_for_line "$work/probe.out" '^exposed$' 2 "$before"
sleep 0.1
screenshot uncovered
"$SCREEN_CHECK" picture "$work/uncovered.ppm" 0 0 640 480 || fail "the uncovered picture is damaged"

# Focus back: keys count again.
before=$(lines "$work/probe.out")
xdotool search --sync --name "device probe" windowfocus --sync >/dev/null
sleep 0.4
hold Right 0.2
wait_for_line "$work/probe.out" '^down 39$' 2 "$before"
wait_for_line "$work/probe.out" '^up 39$' 2 "$before"
echo "ok: keys, focus loss and repaint"
