# The program's screen options on laptop and full-HD screens: --fit fills 1366 x 768 with the
# 4:3 picture (1024 x 768, centred, crisp blocks with blended edges), --scale=N takes that factor
# as far as it fits, --window starts in the window that Alt+Enter gives and Alt+Enter then goes to
# full screen.
source "$(dirname "$0")/lib.sh"

# run_with W H OPTION...: spray with these options on a new W x H screen, painted to the lower
# right of the centre, its screenshot in $work/shot.ppm; then Escape ends it with 0.
run_with() {
  local w=$1 h=$2
  shift 2
  start_xvfb "$w" "$h"
  launch spray "$SPRAY" "$@"
  spray_pid=$launched_pid
  wait_window "You can't See This!" 10
  window=$(xdotool search --name "You can't See This!")
  wait_focus "You can't See This!" 10
  hold Right 0.6
  hold Down 0.6
  sleep 0.1
  screenshot shot
  facts shot
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

end_spray() {
  xdotool keydown Escape
  wait_exit "$spray_pid" 3
  xdotool keyup Escape
  [ "$exit_status" -eq 0 ] || fail "$* ended with $exit_status"
  stop_xvfb
}

# paint_inside X0 Y0 X1 Y1: the paint lies in that box and reached right of and below its centre.
paint_inside() {
  read -r px0 py0 px1 py1 <<<"$paint_box"
  [ "$px0" != none ] && [ "$px0" -ge "$1" ] && [ "$py0" -ge "$2" ] && [ "$px1" -le "$3" ] &&
    [ "$py1" -le "$4" ] || fail "paint at $paint_box, not inside $*"
  [ "$px1" -gt $((($1 + $3) / 2 + 20)) ] && [ "$py1" -gt $((($2 + $4) / 2 + 20)) ] ||
    fail "the paint at $paint_box did not follow the keys"
}

run_with 1366 768 --fit
[ "$WIDTH x $HEIGHT" = "1366 x 768" ] || fail "--fit: the window is $WIDTH x $HEIGHT"
"$SCREEN_CHECK" crisp "$work/shot.ppm" 171 0 1024 768 640 480 ||
  fail "--fit: not crisp 1.6-times blocks in 1024 x 768 at 171, 0 with black around"
paint_inside 171 0 1195 768
[ "$other" -gt 0 ] || fail "--fit: no blended edge anywhere"
end_spray --fit
echo "ok: --fit on 1366 x 768: 1024 x 768 at 171, 0, crisp, paint at $paint_box"

# screen, option: where the picture must be (x, y, width, height) and its block size
cases=(
  "1366 768   --scale=1  363 144 640 480 1"
  "1920 1080  --scale=1  640 300 640 480 1"
  "1920 1080  --scale=5  320 60 1280 960 2"
)
for c in "${cases[@]}"; do
  read -r w h option x y pw ph f <<<"$c"
  run_with "$w" "$h" "$option"
  "$SCREEN_CHECK" blocks "$work/shot.ppm" "$x" "$y" "$pw" "$ph" "$f" ||
    fail "$option on $w x $h: not $f x $f blocks in $pw x $ph at $x, $y"
  paint_inside "$x" "$y" $((x + pw)) $((y + ph))
  end_spray "$option"
  echo "ok: $option on $w x $h: $pw x $ph at $x, $y"
done

run_with 1366 768 --window
[ "$WIDTH x $HEIGHT at $X, $Y" = "640 x 480 at 363, 144" ] ||
  fail "--window: the window is $WIDTH x $HEIGHT at $X, $Y"
"$SCREEN_CHECK" blocks "$work/shot.ppm" 363 144 640 480 1 >/dev/null ||
  fail "--window: the picture is not the window's inside"
paint_inside 363 144 1003 624
xdotool keydown alt keydown Return sleep 0.1 keyup Return keyup alt
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH x $HEIGHT at $X, $Y" = "1366 x 768 at 0, 0" ] ||
  fail "--window, then Alt+Enter: the window is $WIDTH x $HEIGHT at $X, $Y"
end_spray --window
echo "ok: --window starts in a 640 x 480 window at 363, 144; Alt+Enter makes it full screen"

# With --scale the window is made for that factor, not for the largest that fits.
run_with 1920 1080 --window --scale=1
[ "$WIDTH x $HEIGHT at $X, $Y" = "640 x 480 at 640, 300" ] ||
  fail "--window --scale=1: the window is $WIDTH x $HEIGHT at $X, $Y"
"$SCREEN_CHECK" blocks "$work/shot.ppm" 640 300 640 480 1 >/dev/null ||
  fail "--window --scale=1: the picture is not the window's inside"
end_spray --window --scale=1
echo "ok: --window --scale=1 on 1920 x 1080 starts in a 640 x 480 window"
