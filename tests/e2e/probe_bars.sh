# The black bars around the picture are the window's own background on X11: another window over a
# bar and gone again leaves the bar black with nothing more drawn (no repaint of the picture),
# and one over the picture and the bar both has the picture put back whole.
source "$(dirname "$0")/lib.sh"

# until_shows NAME X Y W H: within 2 s, a screenshot NAME holding exactly the picture at X, Y,
# W x H, black around.
until_shows() {
  local deadline=$((SECONDS + 2))
  for ((;;)); do
    screenshot "$1"
    "$SCREEN_CHECK" picture "$work/$1.ppm" "$2" "$3" "$4" "$5" >/dev/null && return 0
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "$1: not the picture at $2, $3, $4 x $5: $("$SCREEN_CHECK" picture "$work/$1.ppm" "$2" "$3" "$4" "$5")"
    sleep 0.1
  done
}

# cover NAME GEOMETRY: another window at GEOMETRY, shown and then gone.
cover() {
  launch "$1" xlogo -geometry "$2"
  local pid=$launched_pid
  xdotool search --sync --onlyvisible --class xlogo >/dev/null
  screenshot "$1"
  "$SCREEN_CHECK" picture "$work/$1.ppm" 160 20 1280 960 >/dev/null &&
    fail "$1: the other window is not on the screen"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

start_xvfb 1600 1000
launch probe "$PROBE" 30
wait_for_line "$work/probe.out" '^ready$' 10
wait_focus "device probe" 10
until_shows full 160 20 1280 960

# Over the left bar alone (the picture starts at x 160).
before=$(lines "$work/probe.out")
cover bar 120x400+20+300
until_shows bar-uncovered 160 20 1280 960
sleep 0.3
has_line "$work/probe.out" '^exposed$' "$before" && fail "the bar's exposure repainted the picture"
echo "ok: a bar exposed is black again, the picture not drawn"

# Over the bar and the picture.
before=$(lines "$work/probe.out")
cover both 300x200+60+100
wait_for_line "$work/probe.out" '^exposed$' 2 "$before"
until_shows both-uncovered 160 20 1280 960
echo "ok: the picture exposed is put back whole"
