# The device's --fit picture on screens of many sizes: as large as fits keeping 4:3, centred,
# black around, each screen pixel the mix of the picture pixels it covers by how much of it each
# covers (so blocks stay solid and an edge blends over one pixel at most); a whole factor, when
# that is what fits, gives plain blocks.
source "$(dirname "$0")/lib.sh"

# screen width, height: where the 640 x 480 picture must be (x, y, width, height)
cases=(
  "1366 768   171 0 1024 768"
  "1600 900   200 0 1200 900"
  "800 600    0 0 800 600"
  "1280 1024  0 32 1280 960"
  "1000 1000  0 125 1000 750"
)
for c in "${cases[@]}"; do
  read -r w h x y pw ph <<<"$c"
  start_xvfb "$w" "$h"
  launch probe "$PROBE" 10 fit
  wait_for_line "$work/probe.out" '^ready$' 10
  screenshot "fit-$w-$h"
  "$SCREEN_CHECK" sharp "$work/fit-$w-$h.ppm" "$x" "$y" "$pw" "$ph" ||
    fail "$w x $h: the fitted picture is not at $x, $y, $pw x $ph"
  kill -TERM "$launched_pid"
  wait_exit "$launched_pid" 2
  [ "$exit_status" -eq 0 ] || fail "$w x $h: the probe ended with $exit_status"
  stop_xvfb
  echo "ok: $w x $h fits the picture at $x, $y, $pw x $ph"
done
