# The device's picture on screens of many sizes: the largest whole-number enlargement that fits,
# centred, black around; a screen smaller than the picture shrinks it keeping 4:3. The probe
# shows its picture through a palette change and diffed presents, so a match also shows that
# every step reached the screen.
source "$(dirname "$0")/lib.sh"

# screen width, height: where the 640 x 480 picture must be (x, y, width, height)
cases=(
  "1920 1080  320 60 1280 960"
  "640 480    0 0 640 480"
  "800 600    80 60 640 480"
  "2560 1440  320 0 1920 1440"
  "1280 1024  0 32 1280 960"
  "320 240    0 0 320 240"
  "500 500    0 62 500 375"
  "400 200    67 0 266 200"
)
for c in "${cases[@]}"; do
  read -r w h x y pw ph <<<"$c"
  start_xvfb "$w" "$h"
  launch probe "$PROBE" 10
  wait_for_line "$work/probe.out" '^ready$' 10
  grep -qx "desktop $w $h" "$work/probe.out" || fail "$w x $h: the desktop size: $(cat "$work/probe.out")"
  screenshot "layout-$w-$h"
  "$SCREEN_CHECK" picture "$work/layout-$w-$h.ppm" "$x" "$y" "$pw" "$ph" ||
    fail "$w x $h: the picture is not at $x, $y, $pw x $ph"
  kill -TERM "$launched_pid"
  wait_exit "$launched_pid" 2
  [ "$exit_status" -eq 0 ] || fail "$w x $h: the probe ended with $exit_status"
  stop_xvfb
  echo "ok: $w x $h shows the picture at $x, $y, $pw x $ph"
done
