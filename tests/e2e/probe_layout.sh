# The device's picture on screens of many sizes: the largest whole-number enlargement that fits,
# centred, black around; a screen smaller than the picture shrinks it keeping 4:3. With fit (the
# program's --fit) it is as large as fits keeping 4:3, each screen pixel the mix of the picture
# pixels it covers by how much of it each covers, so blocks stay solid and an edge blends over
# one pixel at most. The probe shows its picture through a palette change and diffed presents,
# so a match also shows that every step reached the screen.
source "$(dirname "$0")/lib.sh"

# screen width, height: where the 640 x 480 picture must be (x, y, width, height) [fit]
cases=(
  "1920 1080  320 60 1280 960"
  "640 480    0 0 640 480"
  "800 600    80 60 640 480"
  "2560 1440  320 0 1920 1440"
  "1280 1024  0 32 1280 960"
  "320 240    0 0 320 240"
  "500 500    0 62 500 375"
  "400 200    67 0 266 200"
  "1366 768   171 0 1024 768  fit"
  "1600 900   200 0 1200 900  fit"
  "800 600    0 0 800 600     fit"
  "1280 1024  0 32 1280 960   fit"
  "1000 1000  0 125 1000 750  fit"
)
for c in "${cases[@]}"; do
  read -r w h x y pw ph fit <<<"$c"
  start_xvfb "$w" "$h"
  launch probe "$PROBE" 10 $fit
  wait_for_line "$work/probe.out" '^ready$' 10
  grep -qx "desktop $w $h" "$work/probe.out" || fail "$w x $h: the desktop size: $(cat "$work/probe.out")"
  screenshot "layout-$w-$h$fit"
  "$SCREEN_CHECK" "$([ -n "$fit" ] && echo sharp || echo picture)" "$work/layout-$w-$h$fit.ppm" \
    "$x" "$y" "$pw" "$ph" || fail "$w x $h $fit: the picture is not at $x, $y, $pw x $ph"
  kill -TERM "$launched_pid"
  wait_exit "$launched_pid" 2
  [ "$exit_status" -eq 0 ] || fail "$w x $h: the probe ended with $exit_status"
  stop_xvfb
  echo "ok: $w x $h $fit shows the picture at $x, $y, $pw x $ph"
done
