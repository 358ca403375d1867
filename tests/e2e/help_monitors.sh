# spray --help names the monitors that --monitor=N counts, as the display lists them: the RandR
# monitors of an X screen split in two (Xvfb, screen_monitors), the outputs of a sway with two;
# with no display named it says so in one line. A --monitor=N beyond them is refused in one line
# that says how many there are, with 2, before any window. Either way it ends with 0 at once, opens no
# window, and a display that takes the connection but never answers (stopped) costs at most a
# few seconds.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sway_lib.sh"

# help NAME [ENV...]: spray --help with these environment changes, ending with 0 within 5 s;
# its output in $work/NAME.out, its last lines (from "Monitors") in $work/NAME.monitors.
help() {
  local name=$1 status=0
  shift
  env "$@" timeout 5 "$SPRAY" --help >"$work/$name.out" 2>"$work/$name.err" || status=$?
  [ "$status" -eq 0 ] || fail "$name: --help ended with $status: $(cat "$work/$name.err")"
  [ ! -s "$work/$name.err" ] || fail "$name: --help wrote on stderr: $(cat "$work/$name.err")"
  head -n 1 "$work/$name.out" | grep -q '^Usage: spray' || fail "$name: no usage first"
  sed -n '/^Monitors/,$p' "$work/$name.out" >"$work/$name.monitors"
  [ -s "$work/$name.monitors" ] || fail "$name: no monitors named: $(cat "$work/$name.out")"
}

# refused NAME N [ENV...]: spray --monitor=N is refused within 5 s with 2 and the one line that
# says the desktop has N - 1 monitors.
refused() {
  local name=$1 n=$2 status=0
  shift 2
  env "$@" timeout 5 "$SPRAY" --monitor="$n" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  [ "$status" -eq 2 ] || fail "$name: --monitor=$n ended with $status: $(cat "$work/$name.err")"
  local there="$((n - 1)) monitors"
  [ "$n" -ne 2 ] || there="1 monitor"
  local wanted="spray: --monitor=$n: the desktop has $there (spray --help lists them)"
  [ "$(cat "$work/$name.err")" = "$wanted" ] || fail "$name: not the one line: $(cat "$work/$name.err")"
  echo "ok: $name: $(cat "$work/$name.err")"
}

# expect NAME LINE...: the monitor lines (after the "Monitors" line) are exactly these.
expect() {
  local name=$1
  shift
  diff <(printf '%s\n' "$@") <(tail -n +2 "$work/$name.monitors") >"$work/$name.diff" ||
    fail "$name: not the monitors expected: $(cat "$work/$name.monitors")"
  echo "ok: $name: $(head -n 1 "$work/$name.monitors") $(tail -n +2 "$work/$name.monitors" | tr -s ' ' | tr '\n' ';')"
}

help none -u DISPLAY -u WAYLAND_DISPLAY
[ "$(wc -l <"$work/none.monitors")" -eq 1 ] || fail "no display: not one line: $(cat "$work/none.monitors")"
grep -q 'no display' "$work/none.monitors" || fail "no display: not said: $(cat "$work/none.monitors")"
echo "ok: no display: $(cat "$work/none.monitors")"

start_xvfb 3840 1080
refused x11-one-monitor 2 -u WAYLAND_DISPLAY
launch monitors "$SCREEN_MONITORS" 1920x1080+0+0 1920x1080+1920+0
wait_for_line "$work/monitors.out" '^monitors 2$' 5
help x11 -u WAYLAND_DISPLAY
expect x11 "  --monitor=1  SPRAY-0  1920 x 1080 at 0, 0, primary" "  --monitor=2  SPRAY-1  1920 x 1080 at 1920, 0"
refused x11-monitor-3 3 -u WAYLAND_DISPLAY
if xdotool search --name "You can't See This!" >/dev/null 2>&1; then fail "--help made a window"; fi

# An X server that takes the connection and never answers: said so within a few seconds.
kill -STOP "$xvfb_pid"
SECONDS=0
help x11-stopped -u WAYLAND_DISPLAY
kill -CONT "$xvfb_pid"
grep -q 'did not answer' "$work/x11-stopped.monitors" || fail "stopped X server: $(cat "$work/x11-stopped.monitors")"
[ "$SECONDS" -le 4 ] || fail "stopped X server: --help took $SECONDS s"
echo "ok: a stopped X server: $(cat "$work/x11-stopped.monitors") (in $SECONDS s)"

# sway's outputs, natively (DISPLAY, still set for Xvfb, is not asked when Wayland answers).
xvfb_display=$DISPLAY
start_sway 1920 1080 1 2
help sway DISPLAY="$xvfb_display"
expect sway "  --monitor=1  HEADLESS-1  1920 x 1080" "  --monitor=2  HEADLESS-2  1920 x 1080"
refused sway-monitor-3 3 DISPLAY="$xvfb_display"
# SDL_VIDEODRIVER=x11 takes X11 even with a compositor there, and so does the list.
help sway-x11 DISPLAY="$xvfb_display" SDL_VIDEODRIVER=x11
grep -q 'X display' "$work/sway-x11.monitors" || fail "SDL_VIDEODRIVER=x11: not the X display's list"
echo "ok: SDL_VIDEODRIVER=x11: $(head -n 1 "$work/sway-x11.monitors")"
