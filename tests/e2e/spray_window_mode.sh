# Alt+Enter in the program: the picture moves from the full screen (doubled, 1600 x 1000) into a
# 640 x 480 window and back, losing nothing (all but the brush's box, which sprays on, is the
# same), and the keys steer the brush in the window as in full screen.
source "$(dirname "$0")/lib.sh"

# picture_of NAME X Y W H: the picture in screenshot NAME at X, Y, W x H, brought to 640 x 480.
picture_of() {
  convert "$work/$1.ppm" -crop "${4}x${5}+${2}+${3}" +repage -sample 640x480 "ppm:$work/$1-picture.ppm"
}

# same_but_brush A B: the pictures of A and B differ at most in an 8 x 8 box.
same_but_brush() {
  local out x0 y0 x1 y1
  out=$("$SCREEN_CHECK" differ "$work/$1-picture.ppm" "$work/$2-picture.ppm") || fail "$out"
  read -r _ x0 y0 x1 y1 <<<"$out"
  [ "$x0" = none ] || { [ $((x1 - x0)) -le 8 ] && [ $((y1 - y0)) -le 8 ]; } ||
    fail "$1 and $2 differ beyond the brush's box: $out"
}

alt_enter() {
  xdotool keydown alt keydown Return sleep 0.1 keyup Return keyup alt
  sleep 0.5
}

spray_start 1600 1000
window=$(xdotool search --name "You can't See This!")
wait_focus "You can't See This!" 10
hold Right 0.5
sleep 0.1
screenshot full
"$SCREEN_CHECK" blocks "$work/full.ppm" 160 20 1280 960 2 >/dev/null || fail "full: not doubled"
picture_of full 160 20 1280 960

alt_enter
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH x $HEIGHT at $X, $Y" = "640 x 480 at 480, 260" ] ||
  fail "the window is $WIDTH x $HEIGHT at $X, $Y"
screenshot window
facts window
read -r x0 y0 x1 y1 <<<"$paint_box"
[ "$x0" -ge 480 ] && [ "$y0" -ge 260 ] && [ "$x1" -le 1120 ] && [ "$y1" -le 740 ] ||
  fail "paint outside the window: $paint_box"
picture_of window 480 260 640 480
same_but_brush full window
echo "ok: in the window the picture is whole"

hold Down 0.5
sleep 0.1
screenshot window-down
facts window-down
read -r _ _ _ y1_down <<<"$paint_box"
[ "$y1_down" -gt $((y1 + 20)) ] || fail "the brush did not go down in the window: $y1 -> $y1_down"
picture_of window-down 480 260 640 480

alt_enter
screenshot full-again
"$SCREEN_CHECK" blocks "$work/full-again.ppm" 160 20 1280 960 2 >/dev/null ||
  fail "full-again: not doubled"
picture_of full-again 160 20 1280 960
same_but_brush window-down full-again
kill -0 "$spray_pid" 2>/dev/null || fail "spray ended"
echo "ok: painted on in the window, and full screen again with the same picture"
