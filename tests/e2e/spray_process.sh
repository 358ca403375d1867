# The program started as a script or a launcher may start it: with the standard descriptors
# closed, with stderr a pipe nobody reads, under a file-size limit. F12 then fails or succeeds
# quietly as the case may be, the toy paints on, and Escape ends it with 0.
source "$(dirname "$0")/lib.sh"

start_xvfb 640 480

# run_spray NAME SHELL-REDIRECTIONS: the program in a shell that sets up its descriptors first.
run_spray() {
  launch "$1" bash -c "$2"' exec "$0"' "$SPRAY"
  spray_pid=$launched_pid
  wait_window "You can't See This!" 10
  wait_focus "You can't See This!" 10
}

# paints_on NAME: the brush still moves and sprays when Right is held.
paints_on() {
  screenshot "$1-before"
  hold Right 0.5
  sleep 0.1
  screenshot "$1-after"
  facts "$1-before"
  read -r _ _ before_x1 _ <<<"$paint_box"
  facts "$1-after"
  read -r _ _ after_x1 _ <<<"$paint_box"
  [ "$after_x1" -gt $((before_x1 + 10)) ] || fail "$1: no painting after F12: $before_x1 -> $after_x1"
}

# ends_with_zero NAME: Escape ends the program with 0.
ends_with_zero() {
  hold Escape 0.2
  wait_exit "$spray_pid" 3
  [ "$exit_status" -eq 0 ] || fail "$1: ended with $exit_status"
}

pictures() { find "$XDG_PICTURES_DIR" -type f 2>/dev/null | wc -l; }

# stderr closed, and every standard descriptor closed: the display connection must not take
# fd 2, or the F12 line would go into it.
for closing in '2>&-' '0<&- 1>&- 2>&-'; do
  rm -rf "$XDG_PICTURES_DIR"
  run_spray closed "$closing"
  xdotool key F12
  sleep 0.5
  paints_on closed
  ends_with_zero closed
  [ "$(pictures)" -eq 1 ] || fail "$closing: F12 saved $(pictures) pictures"
  echo "ok: with $closing F12 saves the picture and Escape ends with 0"
done

# stderr a pipe whose reader has gone: the F12 line fails to be written, the picture is saved.
rm -rf "$XDG_PICTURES_DIR"
launch pipe bash -o pipefail -c '"$0" 2>&1 >/dev/null | true' "$SPRAY"
spray_pid=$launched_pid
wait_window "You can't See This!" 10
wait_focus "You can't See This!" 10
xdotool key F12
sleep 0.5
paints_on pipe
ends_with_zero pipe
[ "$(pictures)" -eq 1 ] || fail "pipe: F12 saved $(pictures) pictures"
echo "ok: with stderr a closed pipe F12 saves the picture and Escape ends with 0"

# A file-size limit below the picture's size: no file is left, one line says why.
rm -rf "$XDG_PICTURES_DIR"
mkdir -p "$XDG_PICTURES_DIR"
run_spray limit 'ulimit -f 1;'
xdotool key F12
wait_for_line "$work/limit.err" '^spray: ' 3
sleep 0.2
[ "$(lines "$work/limit.err")" -eq 1 ] || fail "limit: not one line: $(cat "$work/limit.err")"
has_line "$work/limit.err" '^spray: cannot save the picture: .*File too large$' ||
  fail "limit: not the reason: $(cat "$work/limit.err")"
[ "$(pictures)" -eq 0 ] || fail "limit: a file is left: $(find "$XDG_PICTURES_DIR" -type f)"
paints_on limit
ends_with_zero limit
echo "ok: under ulimit -f 1: $(cat "$work/limit.err"); no file left"
