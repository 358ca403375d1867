# The program on X screens of other depths: 15, 16 and 30 bits show the grey and red paint in
# the nearest colours the screen has (30 bits through the device's own X11 path, enlarged in
# uniform blocks, in shared memory and, on a server without it, in plain memory); an 8-bit
# screen is refused with 1 and one line saying why.
source "$(dirname "$0")/lib.sh"

# paints DEPTH W H: Right held and C tapped on a W x H screen of that depth, the picture at
# factor W / 640.
paints() {
  local depth=$1 width=$2 height=$3 factor=$(($2 / 640))
  start_xvfb "$width" "$height" "$depth"
  launch "spray$depth" "$SPRAY"
  spray_pid=$launched_pid
  wait_window "You can't See This!" 10
  wait_focus "You can't See This!" 10
  hold Right 1
  sleep 0.1
  hold c 0.06
  sleep 0.4
  screenshot "depth$depth"
  facts "depth$depth"
  [ $((green + blue + other)) -eq 0 ] ||
    fail "depth $depth: colours off the grey and red ramps: $green green, $blue blue, $other other"
  [ "$grey" -gt 0 ] && [ "$red" -gt 0 ] || fail "depth $depth: $grey grey and $red red pixels"
  read -r _ _ x1 _ <<<"$paint_box"
  [ "$x1" -gt $((370 * factor)) ] || fail "depth $depth: the paint reaches only to column $x1"
  out=$("$SCREEN_CHECK" blocks "$work/depth$depth.ppm" 0 0 "$width" "$height" "$factor") ||
    fail "depth $depth: $out"
  hold Escape 0.2
  wait_exit "$spray_pid" 3
  [ "$exit_status" -eq 0 ] || fail "depth $depth: ended with $exit_status"
  stop_xvfb
  echo "ok: depth $depth ${xvfb_options:-}: $grey grey and $red red pixels to column $x1," \
    "${factor} x $factor blocks"
}

paints 15 640 480
paints 16 640 480
paints 30 1280 960
xvfb_options="-extension MIT-SHM" paints 30 1280 960

start_xvfb 640 480 8
status=0
timeout 10 "$SPRAY" >"$work/eight.out" 2>"$work/eight.err" || status=$?
[ "$status" -eq 1 ] || fail "depth 8: ended with $status"
[ "$(lines "$work/eight.err")" -eq 1 ] || fail "depth 8: not one line: $(cat "$work/eight.err")"
has_line "$work/eight.err" \
  "^spray: cannot take the display: the X screen $DISPLAY is 8-bit .*needs a true-colour screen" ||
  fail "depth 8: not the reason: $(cat "$work/eight.err")"
! grep -q 'IDirectDraw' "$work/eight.err" || fail "depth 8: an internal name: $(cat "$work/eight.err")"
echo "ok: depth 8 is refused: $(cat "$work/eight.err")"
