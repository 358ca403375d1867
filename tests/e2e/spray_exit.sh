# Every way out ends the program with 0 within a second and leaves no window behind: Escape,
# SIGTERM, SIGINT (as from a terminal's Ctrl+C) and Alt+F4.
source "$(dirname "$0")/lib.sh"

for way in Escape TERM INT alt+F4; do
  start_xvfb 640 480
  # A background job of a script starts with SIGINT ignored; a terminal's Ctrl+C does not.
  launch spray env --default-signal=INT "$SPRAY"
  spray_pid=$launched_pid
  wait_window "You can't See This!" 10
  sleep 0.4  # until the window has the keyboard focus
  case $way in
    Escape) xdotool keydown Escape ;;
    alt+F4) xdotool keydown alt keydown F4 ;;
    *) kill -"$way" "$spray_pid" ;;
  esac
  wait_exit "$spray_pid" 1
  [ "$exit_status" -eq 0 ] || fail "$way: spray ended with $exit_status"
  xdotool search --name "You can't See This!" >/dev/null && fail "$way: the window is still there"
  stop_xvfb
  echo "ok: $way ends spray with 0"
done
