# The full-screen state of windows not shown yet is written whole, as SDL writes it: the window
# over the desktop has on top and full screen, once each; a small window made full screen while
# hidden has it once, loses it when it leaves full screen, and has it once again when it takes it
# again. (No window manager: the state is only the property the device writes.)
source "$(dirname "$0")/lib.sh"

# window_id NAME: the window so named, once the X server has it.
window_id() {
  local i id
  for i in $(seq 40); do
    id=$(xdotool search --name "^$1\$" | head -n1)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.05
  done
  fail "no window named $1"
}

# states ID: the _NET_WM_STATE atoms of the window, one a line, in order.
states() {
  xprop -id "$1" _NET_WM_STATE | sed -n 's/^_NET_WM_STATE(ATOM) = //p' | tr ',' '\n' | tr -d ' '
}

# expect_states ID EXPECTED...: the window's states are exactly these (none when none given).
expect_states() {
  local id=$1
  shift
  local got
  got=$(states "$id" | paste -sd' ')
  [ "$got" = "$*" ] || fail "window $id: states '$got', not '$*'"
}

# step COMMAND: the probe carries the command out.
step() {
  local before
  before=$(lines "$work/state.out")
  echo "$1" >&3
  wait_for_line "$work/state.out" "^done $1\$" 5 "$before"
}

start_xvfb 1024 768
mkfifo "$work/commands"
exec 3<>"$work/commands" # opened both ways: neither end waits for the other
# Started here, not by launch: a command started in the background reads /dev/null unless told.
"$FULL_SCREEN_STATE" <&3 >"$work/state.out" 2>"$work/state.err" &
launched_pid=$!
started+=("$launched_pid")
wait_for_line "$work/state.out" '^opened$' 10
covering=$(window_id "state covering")
small=$(window_id "state small")

expect_states "$covering" _NET_WM_STATE_ABOVE _NET_WM_STATE_FULLSCREEN
expect_states "$small"
step take
expect_states "$small" _NET_WM_STATE_FULLSCREEN
step release
expect_states "$small"
step take
expect_states "$small" _NET_WM_STATE_FULLSCREEN
step release
step end
wait_exit "$launched_pid" 5
[ "$exit_status" -eq 0 ] || fail "the probe ended with $exit_status"
echo "ok: the state of hidden windows is written whole, full screen once or not at all"
