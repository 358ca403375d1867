# A Wayland compositor that lacks what the program needs, or that ends while it runs: the program
# says what is missing or what happened in one line on stderr and ends with 1, never a crash.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sway_lib.sh"

# one_line_and_1 CASE PATTERN: spray ended with 1 and wrote exactly one line, matching PATTERN.
one_line_and_1() {
  [ "$exit_status" -eq 1 ] || fail "$1: spray ended with $exit_status: $(cat "$work/spray.err")"
  [ "$(wc -l <"$work/spray.err")" -eq 1 ] || fail "$1: not one line: $(cat "$work/spray.err")"
  grep -Eq "^spray: .*$2" "$work/spray.err" || fail "$1: no reason: $(cat "$work/spray.err")"
  echo "ok: $1: $(cat "$work/spray.err")"
}

for shell in "" fullscreen-shell.so; do
  start_weston "$shell"
  launch spray "$SPRAY"
  wait_exit "$launched_pid" 10
  case $shell in
    "") one_line_and_1 "no seat" 'seat' ;;
    *) one_line_and_1 "no desktop windows" 'xdg_wm_base' ;;
  esac
  kill "$weston_pid"
  wait "$weston_pid" 2>/dev/null || true
done

spray_on_sway 640 480
sleep 0.3
kill -KILL "$sway_pid"
wait_exit "$spray_pid" 5
one_line_and_1 "the compositor killed" 'lost'
