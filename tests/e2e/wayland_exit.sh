# On Wayland the program ends with 0 on Escape and on the compositor's close; and a virtual
# keyboard that appears just after start with a key already down (as wtype, or an on-screen
# keyboard, does) neither crashes it nor keeps Escape from ending it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sway_lib.sh"
full_leak_stacks # an exit status of 0 includes no leak of our own

for way in Escape close new-keyboard; do
  start_sway 640 480
  [ "$way" = new-keyboard ] || keyboard_attached
  launch spray "$SPRAY"
  spray_pid=$launched_pid
  case $way in
    Escape) wait_wayland_window "$spray_pid" 10 && press Escape 1 ;;
    close) wait_wayland_window "$spray_pid" 10 && swaymsg "[pid=$spray_pid] kill" >/dev/null ;;
    new-keyboard)
      # The seat's first keyboard, with Right down as focus comes to the window.
      wait_wayland_window "$spray_pid" 10 && press Right 0.3
      sleep 0.3
      kill -0 "$spray_pid" 2>/dev/null || { wait_exit "$spray_pid" 1; fail "a new keyboard: spray ended with $exit_status"; }
      keyboard_attached
      press Escape 1
      ;;
  esac
  wait_exit "$spray_pid" 5 # a sanitized build with whole stacks is slow
  [ "$exit_status" -eq 0 ] || fail "$way: spray ended with $exit_status"
  stop_sway
  echo "ok: $way ends spray with 0"
done
