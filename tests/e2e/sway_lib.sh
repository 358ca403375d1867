# Shared by the Wayland end-to-end scripts (sourced, after lib.sh): a private headless sway with
# the software renderer, keys from wtype (a virtual keyboard), screenshots from grim. sway refuses
# to run as root: as root it runs as the unprivileged user "nobody", on a runtime folder that user
# owns; the programs under test run as the caller and reach it through that folder.
sway_user=nobody

# Under the sanitizers, the leaks SDL and the system libraries leave on Wayland are told apart by
# their stacks (lsan-wayland.supp says which).
share_with_desktops SPRAY # its Xwayland's clients run as sway's user: copies it can reach (lib.sh)
export LSAN_OPTIONS="suppressions=$e2e_dir/lsan-wayland.supp:print_suppressions=0"

# full_leak_stacks: from here on a sanitized program records whole stacks for every allocation, as
# the suppressions need. It is many times slower then, too slow for keys held a tenth of a second:
# for the scripts that check how the program ends, not what it paints.
full_leak_stacks() {
  [ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
}

# sway_sockets: whether the starting sway (in start_sway's runtime folder) has both its sockets,
# the IPC one into start_sway's socket.
sway_sockets() {
  socket=$(find "$runtime" -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit 2>/dev/null)
  [ -n "$socket" ] && [ -S "$runtime/wayland-1" ]
}

# start_sway W H [SCALE [OUTPUTS]]: a sway with OUTPUTS (1 unless given) W x H outputs at that
# scale (1 by default), side by side from HEADLESS-1, the last one focused; sets WAYLAND_DISPLAY,
# XDG_RUNTIME_DIR, SWAYSOCK and sway_pid, and unsets DISPLAY. With sway_xwayland=enable it runs
# its Xwayland too: sway_x11_display names its display, and on_sway_xwayland runs its clients.
start_sway() {
  local scale=${3:-1} outputs=${4:-1} runtime="$work/sway-runtime.$RANDOM" n
  mkdir -m 700 "$runtime"
  : >"$work/sway.config"
  for n in $(seq "$outputs"); do
    echo "output HEADLESS-$n resolution ${1}x${2} scale $scale position $((($n - 1) * $1)) 0" \
      >>"$work/sway.config"
  done
  cat >>"$work/sway.config" <<EOF
default_border none
xwayland ${sway_xwayland:-disable}
EOF
  local run=()
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$work" # the user reaches its runtime folder and the config through it
    chown "$sway_user" "$runtime"
    run=(setpriv --reuid="$sway_user" --regid="$(id -g "$sway_user")" --clear-groups)
  fi
  chmod 644 "$work/sway.config"
  "${run[@]}" env -i PATH=/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_HEADLESS_OUTPUTS="$outputs" sway -c "$work/sway.config" >>"$work/sway.log" 2>&1 &
  sway_pid=$!
  started+=("$sway_pid")
  local socket=""
  until_started sway "$sway_pid" "$work/sway.log" sway_sockets
  unset DISPLAY
  export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-1 SWAYSOCK=$socket
  [ "$outputs" -eq 1 ] || swaymsg focus output "HEADLESS-$outputs" >/dev/null ||
    fail "sway did not focus HEADLESS-$outputs"
  sway_run=("${run[@]}")
  if [ "${sway_xwayland:-disable}" = enable ]; then
    swaymsg exec "echo \$DISPLAY >$runtime/x11-display" >/dev/null
    until_started Xwayland "$sway_pid" "$work/sway.log" test -s "$runtime/x11-display"
    sway_x11_display=$(cat "$runtime/x11-display")
  fi
}

# on_sway_xwayland COMMAND...: the command as a client of sway's Xwayland, which admits clients of
# sway's own user only.
on_sway_xwayland() {
  "${sway_run[@]}" env -u WAYLAND_DISPLAY DISPLAY="$sway_x11_display" "$@"
}

stop_sway() {
  kill "$sway_pid" 2>/dev/null || true
  wait "$sway_pid" 2>/dev/null || true
}

# keyboard_attached: a virtual keyboard that stays for the rest of the script, so that the seat
# has a keyboard before the program starts, as a desktop does.
keyboard_attached() {
  wtype -s 3600000 &
  started+=("$!")
  sleep 0.2
}

# wait_wayland_window PID SECONDS: until sway shows a window of that process.
wait_wayland_window() {
  local i
  for i in $(seq "$(($2 * 20))"); do
    swaymsg -t get_tree 2>/dev/null | grep -q "\"pid\": $1," && return 0
    sleep 0.05
  done
  fail "no window of process $1 in sway within $2 s"
}

# sway_fullscreen_mode PID: sway's fullscreen_mode of the window of that process (0: not full
# screen, 1: full screen on its output).
sway_fullscreen_mode() {
  swaymsg -t get_tree | /usr/bin/python3 -c "
import json, sys
def find(node):
    if node.get('pid') == $1:
        return node
    for child in node.get('nodes', []) + node.get('floating_nodes', []):
        found = find(child)
        if found:
            return found
print(find(json.load(sys.stdin)).get('fullscreen_mode'))"
}

# wayland_screenshot NAME [OUTPUT]: the output (the whole layout unless named) in device pixels
# as $work/NAME.ppm (a PNG in $E2E_KEEP).
wayland_screenshot() {
  grim ${2:+-o "$2"} -t ppm "$work/$1.ppm" || fail "grim could not take the screenshot $1"
  if [ -n "${E2E_KEEP:-}" ]; then
    mkdir -p "$E2E_KEEP"
    convert "ppm:$work/$1.ppm" "$E2E_KEEP/$1.png"
  fi
}

# sharp_and_painting NAME OUTPUT X Y W H FACTOR WHAT: a screenshot NAME of OUTPUT (the whole
# layout when empty), checked by sharp_with_new_paint.
sharp_and_painting() {
  wayland_screenshot "$1" "$2"
  local name=$1 output=$2
  shift 2
  sharp_with_new_paint "$name" "$@" "${output:+on $output}"
}

# press KEY SECONDS: the key down for that long from a virtual keyboard.
press() {
  wtype -P "$1" -s "$(awk -v s="$2" 'BEGIN { printf "%d", s * 1000 }')" -p "$1"
}

# spray_on_sway W H [SCALE]: sway with a keyboard and the spray program on it, its window up.
spray_on_sway() {
  start_sway "$@"
  keyboard_attached
  launch spray "$SPRAY"
  spray_pid=$launched_pid
  wait_wayland_window "$spray_pid" 10
}

# start_weston [SHELL]: a headless weston 10 (no seat: it has no input devices) with its desktop
# shell, or the shell named (fullscreen-shell.so offers no desktop windows); sets WAYLAND_DISPLAY,
# XDG_RUNTIME_DIR and weston_pid, and unsets DISPLAY. The words in $weston_backend choose another
# backend: "--backend=x11-backend.so --width=W --height=H" runs it in a window on DISPLAY, with
# that X server's keyboard and pointer as its seat.
start_weston() {
  local runtime="$work/weston-runtime.$RANDOM"
  mkdir -m 700 "$runtime"
  local run=()
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$work"
    chown "$sway_user" "$runtime"
    run=(setpriv --reuid="$sway_user" --regid="$(id -g "$sway_user")" --clear-groups)
  fi
  # shellcheck disable=SC2086 # weston_backend is split into words
  "${run[@]}" env -i PATH=/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
    ${DISPLAY:+DISPLAY="$DISPLAY"} \
    weston ${weston_backend:---backend=headless-backend.so} ${1:+--shell="$1"} \
    --socket=wayland-weston --idle-time=0 >>"$work/weston.log" 2>&1 &
  weston_pid=$!
  started+=("$weston_pid")
  until_started weston "$weston_pid" "$work/weston.log" test -S "$runtime/wayland-weston"
  unset DISPLAY
  export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-weston
}

# keyboards_come_and_go N WARM_UP: WARM_UP and then N new virtual keyboards for the program
# spray_pid (each wtype is one, with a keyboard map of its own, as an on-screen keyboard or an
# automation tool is), each pressing Up once; sets start_kb and end_kb, the program's anonymous
# memory (RssAnon) after the warm-up and after the N keyboards.
keyboards_come_and_go() {
  local i
  for i in $(seq "$2"); do wtype -k Up; done # the heap's own growth comes first
  sleep 0.3
  start_kb=$(awk '/^RssAnon:/ { print $2 }' "/proc/$spray_pid/status")
  for i in $(seq "$1"); do wtype -k Up; done
  sleep 0.3
  end_kb=$(awk '/^RssAnon:/ { print $2 }' "/proc/$spray_pid/status")
}
