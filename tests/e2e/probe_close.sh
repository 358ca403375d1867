# Every way the desktop asks the program to end becomes a close request, after which the probe
# ends with 0: SIGTERM, SIGINT, Alt+F4; the end is clean whether the window or the screen goes
# first. Without a display the device refuses with a reason.
source "$(dirname "$0")/lib.sh"

start_xvfb 640 480

for way in TERM INT alt+F4 TERM:screen-first; do
  # A background job of a script starts with SIGINT ignored, and SDL leaves an ignored signal
  # alone (as a program run under nohup should); a terminal's Ctrl+C finds it at its default.
  order=window-first
  [ "$way" = TERM:screen-first ] && way=TERM order=screen-first
  launch probe env --default-signal=INT "$PROBE" 20 "$order"
  wait_for_line "$work/probe.out" '^ready$' 10
  case $way in
    alt+F4)
      wait_focus "device probe" 10
      xdotool key alt+F4 ;;
    *) kill -"$way" "$launched_pid" ;;
  esac
  wait_exit "$launched_pid" 2
  [ "$exit_status" -eq 0 ] || fail "$way: the probe ended with $exit_status"
  grep -qx close "$work/probe.out" || fail "$way: no close request: $(cat "$work/probe.out")"
  [ -s "$work/probe.err" ] && fail "$way, $order: the probe wrote to stderr"
  echo "ok: $way is a close request ($order)"
done

# No display named at all, and a display that does not exist.
refused_without_display "the probe" "$PROBE" 5
