# On Wayland (sway), Alt+Enter gives a window and back full screen, and a window resized by the
# user (floating, 900 x 700) still goes back to the full-screen picture, doubled and centred on
# the output, the paint kept, not the window's layout left in a corner.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sway_lib.sh"

alt_enter() {
  wtype -M alt -P Return -s 100 -p Return -m alt
  sleep 0.8
}

spray_on_sway 1920 1080
sleep 0.3
press Right 0.5
sleep 0.1
wayland_screenshot full
"$SCREEN_CHECK" blocks "$work/full.ppm" 320 60 1280 960 2 >/dev/null || fail "full: not doubled at 320, 60"
facts full
full_paint=$paint_box

alt_enter
swaymsg "[pid=$spray_pid] floating enable, resize set 900 700" >/dev/null ||
  fail "sway could not resize the window"
sleep 0.8
wayland_screenshot resized
facts resized
[ "$grey" -gt 0 ] || fail "resized: no paint in the window"
echo "ok: in a window resized to 900 x 700 the picture is shown"

alt_enter
wayland_screenshot full-again
"$SCREEN_CHECK" blocks "$work/full-again.ppm" 320 60 1280 960 2 >/dev/null ||
  fail "full screen after the resize: not the picture doubled at 320, 60"
facts full-again
read -r x0 y0 _ _ <<<"$paint_box"
read -r s0 t0 _ _ <<<"$full_paint"
[ "$x0" -le "$s0" ] && [ "$y0" -le "$t0" ] || fail "the paint of the start is gone: $full_paint, now $paint_box"
echo "ok: full screen again after the resize, doubled and centred, paint at $paint_box"
press Escape 0.3
wait_exit "$spray_pid" 5
