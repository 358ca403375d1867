# Nothing in spray's start, frames or end waits for a window manager: from exec to the exit after
# Escape the program's only pauses are its frames' own 14 ms (SDL's waits for a window manager's
# answer are naps of 10 ms), with openbox and without one. With openbox the window is full screen
# for the window manager and covers the screen.
source "$(dirname "$0")/lib.sh"

for wm in none openbox; do
  start_xvfb 1920 1080
  [ "$wm" = openbox ] && start_openbox
  # LeakSanitizer cannot run under ptrace; the other tests look for leaks.
  launch spray env ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    strace -f -qq -e trace=nanosleep,clock_nanosleep -o "$work/sleeps.$wm" "$SPRAY"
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
  frames=$(grep -c 'tv_nsec=14000000}' "$work/sleeps.$wm" || true)
  [ "$frames" -gt 20 ] || fail "$wm: only $frames frames' pauses: $(head "$work/sleeps.$wm")"
  others=$(grep 'nanosleep(' "$work/sleeps.$wm" | grep -v 'tv_sec=0, tv_nsec=14000000}' || true)
  [ -z "$others" ] || fail "$wm: pauses that are not the frames' own: $(head -n 5 <<<"$others")"
  stop_openbox
  stop_xvfb
  echo "ok: $wm: $frames frames, no other pause"
done
