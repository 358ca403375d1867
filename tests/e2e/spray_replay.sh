# A picture's recording, from real key presses to the replays: a live run (arrows, C, the brush
# wrapping at the bottom edge) saved with F12 replays on the headless device to the same file,
# byte for byte; `spray --replay --speed=100` paints it again on the screen and goes on live,
# and each later F12 saves the whole history, which replays to that later picture; Escape ends
# a replay at the toy's pace.
source "$(dirname "$0")/lib.sh"

# saved_after N: the path of the picture of the F12 line after the first N lines of spray.err.
saved_after() {
  wait_for_line "$work/spray.err" '^spray: saved the picture to ' 5 "$1"
  sed -n "$(($1 + 1)),\$s/^spray: saved the picture to //p" "$work/spray.err" | head -n1
}

# replays_to PICTURE: spray-picture's replay of the picture's recording is the file itself.
replays_to() {
  "$SPRAY_PICTURE" --replay="$1" --out="$work/replayed.png" 2>"$work/tool.err" ||
    fail "spray-picture --replay of $1: $(cat "$work/tool.err")"
  cmp -s "$1" "$work/replayed.png" || fail "the replay of $1 is not the saved file"
}

# differ_in_box A B: the pictures differ only inside the brush's 8 x 8 box, which sprays on.
differ_in_box() {
  convert "$1" "ppm:$work/a.ppm"
  convert "$2" "ppm:$work/b.ppm"
  local out x0 y0 x1 y1
  out=$("$SCREEN_CHECK" differ "$work/a.ppm" "$work/b.ppm") || fail "$out"
  read -r _ x0 y0 x1 y1 <<<"$out"
  [ "$x0" = none ] || { [ $((x1 - x0)) -le 8 ] && [ $((y1 - y0)) -le 8 ]; } ||
    fail "$1 and $2 differ beyond the brush's box: $out"
}

start_xvfb 640 480
launch spray "$SPRAY"
spray_pid=$launched_pid
wait_window "You can't See This!" 10
wait_focus "You can't See This!" 10
hold Right 0.4
hold c 0.06
hold Down 3.6 # 240 to 472 is 232 frames, 3.3 s: past the bottom edge and back at the top
xdotool keydown Left keydown Up sleep 0.3 keyup Up keyup Left
sleep 0.2
xdotool key F12
live=$(saved_after 0)
hold Escape 0.2
wait_exit "$spray_pid" 3
convert "$live" "ppm:$work/live.ppm"
facts live
[ "$red" -gt 0 ] && [ "$grey" -gt 0 ] || fail "the live picture lacks grey or red paint"
read -r _ y0 _ y1 <<<"$paint_box"
[ "$y0" -lt 20 ] && [ "$y1" -gt 460 ] || fail "the paint did not wrap at the bottom edge: $paint_box"
replays_to "$live"
echo "ok: the live run's picture replays to itself byte for byte ($live)"

# The replay on the screen, a hundred times as fast (about 60 ms); F12 after it, then Up held
# live and F12 again.
launch spray "$SPRAY" --replay="$live" --speed=100
spray_pid=$launched_pid
wait_window "You can't See This!" 10
sleep 1
xdotool key F12
replayed=$(saved_after 0)
replays_to "$replayed"
differ_in_box "$live" "$replayed"
echo "ok: replayed on the screen at 100 x, the picture is the live one's and replays to itself"
hold Up 0.5
xdotool key F12
continued=$(saved_after 1)
replays_to "$continued"
convert "$continued" "ppm:$work/continued.ppm"
out=$("$SCREEN_CHECK" differ "$work/live.ppm" "$work/continued.ppm") || fail "$out"
read -r _ x0 y0 x1 y1 <<<"$out"
[ "$x0" != none ] && [ $((y1 - y0)) -gt 20 ] || fail "Up held after the replay painted nothing: $out"
hold Escape 0.2
wait_exit "$spray_pid" 3
[ "$exit_status" -eq 0 ] || fail "spray --replay ended with $exit_status"
echo "ok: after the replay the toy went on live; the later picture replays to itself ($out)"

# At the toy's pace the replay takes about 5 s; Escape ends it at once.
launch spray "$SPRAY" --replay="$live"
spray_pid=$launched_pid
wait_window "You can't See This!" 10
sleep 0.5
hold Escape 0.2
wait_exit "$spray_pid" 1
[ "$exit_status" -eq 0 ] || fail "Escape in a replay: status $exit_status"
echo "ok: Escape ended the replay"
