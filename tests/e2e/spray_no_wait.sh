# Nothing in spray's start, frames or end waits for a window manager: from exec to the exit after
# Escape the program's only pauses are its frames' own 14 ms (SDL's waits for a window manager's
# answer are naps of 10 ms), with openbox and without one. With openbox the window is full screen
# for the window manager and covers the screen. It runs with no session bus, as in a bare X
# session or over ssh: the program starts no other program (no bus of its own), leaves no process
# behind and writes nothing into its home.
source "$(dirname "$0")/lib.sh"

unset DBUS_SESSION_BUS_ADDRESS
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$HOME" "$XDG_RUNTIME_DIR"

for wm in none openbox; do
  start_xvfb 1920 1080
  [ "$wm" = openbox ] && start_openbox
  # LeakSanitizer cannot run under ptrace; the other tests look for leaks.
  launch spray env ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    strace -f -qq -e trace=nanosleep,clock_nanosleep,execve -o "$work/sleeps.$wm" "$SPRAY"
  wait_window "You can't See This!" 10
  sleep 0.5
  window=$(xdotool search --name "You can't See This!")
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH x $HEIGHT at $X, $Y" = "1920 x 1080 at 0, 0" ] ||
    fail "$wm: the window is $WIDTH x $HEIGHT at $X, $Y"
  if [ "$wm" = openbox ]; then
    xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
      fail "openbox: not full screen: $(xprop -id "$window" _NET_WM_STATE)"
  fi
  xdotool keydown Escape
  wait_exit "$launched_pid" 5
  xdotool keyup Escape
  [ "$exit_status" -eq 0 ] || fail "$wm: spray ended with $exit_status"
  log="$work/sleeps.$wm"
  # The first exec is strace's of the program itself; any other is a program the toy started.
  started_programs=$(grep 'execve(' "$log" | tail -n +2 || true)
  [ -z "$started_programs" ] || fail "$wm: spray started other programs: $(head -n 3 <<<"$started_programs")"
  for pid in $(awk '{print $1}' "$log" | sort -u); do
    if kill -0 "$pid" 2>/dev/null; then
      fail "$wm: process $pid of spray's is still running: $(tr '\0' ' ' </proc/"$pid"/cmdline)"
    fi
  done
  [ -z "$(ls -A "$HOME")" ] || fail "$wm: spray wrote into its home: $(ls -A "$HOME")"
  frames=$(grep -c 'tv_nsec=14000000}' "$log" || true)
  [ "$frames" -gt 20 ] || fail "$wm: only $frames frames' pauses: $(head "$log")"
  others=$(grep 'nanosleep(' "$log" | grep -v 'tv_sec=0, tv_nsec=14000000}' || true)
  [ -z "$others" ] || fail "$wm: pauses that are not the frames' own: $(head -n 5 <<<"$others")"
  stop_openbox
  stop_xvfb
  echo "ok: $wm: $frames frames, no other pause, no program started, nothing left"
done
