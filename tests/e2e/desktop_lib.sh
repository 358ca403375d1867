# Shared by the end-to-end scripts that run GNOME's and KDE's compositors (sourced, after lib.sh):
# a private headless mutter or KWin, each with one or more virtual monitors, on its own session
# bus; keys and the pointer through the compositor's own input API (mutter_remote.py, kwin_input);
# screenshots of one monitor (mutter_remote.py, kwin_screenshot.py).
#
# Both refuse or misbehave as root: as root they run as the unprivileged user "nobody", on a
# runtime folder that user owns. A program under test reaches the compositor's Wayland socket
# from any user; a client of its Xwayland runs as that user (desktop_run), since Xwayland admits
# local clients by user.
desktop_user=nobody
e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
share_with_desktops SPRAY KWIN_INPUT # run as that user: copies it can reach (lib.sh)

# The compositors load many libraries; a sanitized program's leaks in them are told apart by
# their stacks, as on sway.
export LSAN_OPTIONS="suppressions=$e2e_dir/lsan-wayland.supp:print_suppressions=0"

# desktop_runtime: a new runtime folder for the compositor's user; sets desktop_runtime and
# as_desktop (the command prefix that runs a program as that user, empty when not root).
desktop_runtime() {
  desktop_runtime="$work/desktop-runtime.$RANDOM"
  mkdir -m 700 "$desktop_runtime"
  as_desktop=()
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$work" # the user reaches its runtime folder and the scripts through it
    chown "$desktop_user" "$desktop_runtime"
    as_desktop=(setpriv --reuid="$desktop_user" --regid="$(id -g "$desktop_user")" --clear-groups)
  fi
  # Run inside the compositor's session: prints the session's environment (the bus, the Wayland
  # socket and Xwayland's display), then stays while the compositor runs (KWin puts it in a process
# group of its own, which the compositor's group does not reach).
  cat >"$work/desktop-session.sh" <<'EOF'
#!/bin/sh
[ -z "$DESKTOP_PIPEWIRE" ] || {
  pipewire >"$XDG_RUNTIME_DIR/pipewire.log" 2>&1 &
  # WirePlumber, which links each screen cast to its reader, gives up at once ("Failed to connect
  # to PipeWire") when PipeWire's socket is not there yet, as on a loaded machine; no screenshot
  # was then ever taken. It starts once the socket is there (10 s at most).
  i=0
  while [ ! -S "$XDG_RUNTIME_DIR/pipewire-0" ] && [ "$i" -lt 200 ]; do
    sleep 0.05
    i=$((i + 1))
  done
  wireplumber >"$XDG_RUNTIME_DIR/wireplumber.log" 2>&1 &
}
env >"$XDG_RUNTIME_DIR/session.env.tmp" && mv "$XDG_RUNTIME_DIR/session.env.tmp" "$XDG_RUNTIME_DIR/session.env"
while kill -0 "$PPID" 2>/dev/null; do sleep 0.5; done
kill $(jobs -p) 2>/dev/null
EOF
  chmod 755 "$work/desktop-session.sh"
}

# desktop_started NAME PID: waits for the session's environment and takes its values: sets
# WAYLAND_DISPLAY, XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS, desktop_display and
# desktop_xauthority (its Xwayland), and unsets DISPLAY.
desktop_started() {
  until_started "$1" "$2" "$work/$1.log" test -s "$desktop_runtime/session.env"
  value() { sed -n "s/^$1=//p" "$desktop_runtime/session.env"; }
  export XDG_RUNTIME_DIR=$desktop_runtime WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
  WAYLAND_DISPLAY=$(value WAYLAND_DISPLAY)
  DBUS_SESSION_BUS_ADDRESS=$(value DBUS_SESSION_BUS_ADDRESS)
  desktop_display=$(value DISPLAY)
  desktop_xauthority=$(value XAUTHORITY)
  unset DISPLAY
}

# Each compositor runs in a process group of its own (setsid), stopped as a whole when the script
# ends: its session bus, Xwayland, PipeWire and the session's own processes with it.

# mutter_settings: a settings file of the session's own (GSettings' keyfile backend, read from
# the private HOME) that switches on mutter's experimental features named in $mutter_experimental
# (scale-monitor-framebuffer: fractional scales); the machine's settings are never touched.
mutter_settings() {
  local folder="$desktop_runtime/.config/glib-2.0/settings" feature list=
  mkdir -p "$folder"
  for feature in $mutter_experimental; do list+="${list:+, }'$feature'"; done
  printf '[org/gnome/mutter]\nexperimental-features=[%s]\n' "$list" >"$folder/keyfile"
  [ "$(id -u)" -ne 0 ] || chown -R "$desktop_user" "$desktop_runtime/.config"
}

# start_mutter W H [MONITORS]: a headless mutter 43 with MONITORS (1 unless given) virtual
# monitors of W x H side by side (Meta-0, Meta-1, ...), its Xwayland, PipeWire for its screen
# casts, and the remote-desktop helper for keys and screenshots; with the experimental features
# named in $mutter_experimental (mutter_settings). Sets mutter_pid.
# start_mutter WxH WxH...: as above, a monitor of each size.
start_mutter() {
  local monitors=() i
  if [[ $1 == *x* ]]; then
    for i in "$@"; do monitors+=(--virtual-monitor "$i"); done
  else
    for i in $(seq "${3:-1}"); do monitors+=(--virtual-monitor "${1}x${2}"); done
  fi
  desktop_runtime
  local settings=()
  if [ -n "${mutter_experimental:-}" ]; then
    mutter_settings
    settings=(GSETTINGS_BACKEND=keyfile)
  fi
  setsid "${as_desktop[@]}" env -i PATH=/usr/bin:/bin HOME="$desktop_runtime" \
    XDG_RUNTIME_DIR="$desktop_runtime" DESKTOP_PIPEWIRE=1 "${settings[@]}" \
    dbus-run-session -- mutter --headless --wayland "${monitors[@]}" \
    --wayland-display=wayland-spray -- "$work/desktop-session.sh" >>"$work/mutter.log" 2>&1 &
  mutter_pid=$!
  started_groups+=("$mutter_pid") # dbus-run-session leaves mutter running when stopped
  desktop_started mutter "$mutter_pid"
  desktop_input "$e2e_dir/mutter_remote.py"
}

# start_kwin W H [OUTPUTS]: a headless KWin 5.27 with OUTPUTS (1 unless given) virtual outputs of
# W x H side by side (Virtual-0, Virtual-1, ...), its Xwayland, and the fake-input helper for keys.
# Sets kwin_pid. The installed kwin_wayland carries a file capability that a container cannot
# grant, so a plain copy of it runs.
start_kwin() {
  desktop_runtime
  local copy="$work/kwin_wayland"
  cp /usr/bin/kwin_wayland "$copy" && chmod 755 "$copy"
  setsid "${as_desktop[@]}" env -i PATH=/usr/bin:/bin HOME="$desktop_runtime" \
    XDG_RUNTIME_DIR="$desktop_runtime" KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
    KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
    dbus-run-session -- "$copy" --virtual --width "$1" --height "$2" --output-count "${3:-1}" \
    --scale 1 --xwayland --no-lockscreen --socket wayland-spray "$work/desktop-session.sh" \
    >>"$work/kwin.log" 2>&1 &
  kwin_pid=$!
  started_groups+=("$kwin_pid") # dbus-run-session leaves KWin running when stopped
  desktop_started kwin "$kwin_pid"
  [ -z "${KWIN_INPUT:-}" ] || desktop_input "$KWIN_INPUT" # none for the benchmarks
}

# desktop_compositor: the compositor's own process (mutter, kwin_wayland) in the session started
# last, for its CPU time.
desktop_compositor() {
  if [ -n "${kwin_pid:-}" ]; then pgrep -g "$kwin_pid" -x kwin_wayland; else pgrep -g "$mutter_pid" -x mutter; fi
}

# stop_desktop: ends the session started last, its compositor and everything in it.
stop_desktop() {
  local group=${kwin_pid:-$mutter_pid}
  kill -- "-$group" 2>/dev/null || true
  wait "$group" 2>/dev/null || true
  exec 7>&- # the input helper's pipe (closing it when it is not open is no error)
  rm -f "$work/input.fifo"
  kwin_pid= mutter_pid=
}

# desktop_input HELPER: starts the compositor's input helper (as the compositor's user, on its
# bus), commands written to it through a pipe (desktop_send); waits for it to be ready.
desktop_input() {
  mkfifo "$work/input.fifo"
  chmod 666 "$work/input.fifo"
  "${as_desktop[@]}" env -i PATH=/usr/bin:/bin HOME="$desktop_runtime" \
    XDG_RUNTIME_DIR="$desktop_runtime" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
    DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" HELPER_STACKS="$desktop_runtime/helper.stacks" \
    "$1" <"$work/input.fifo" \
    >"$work/input.out" 2>"$work/input.err" &
  started+=("$!")
  exec 7>"$work/input.fifo"
  input_done=0
  case $1 in
    *.py) wait_for_line "$work/input.out" '^ready$' 15 ;;
  esac
}

# desktop_send COMMAND: one command to the input helper (see mutter_remote.py), and its answer,
# waited for at most 60 s (mutter's screenshot, three tries of 15 s; with 30 s in all, a
# screenshot on a loaded machine of two cores was not taken).
desktop_send() {
  echo "$*" >&7
  input_done=$((input_done + 1))
  local deadline=$((SECONDS + 60))
  until [ "$(grep -c '^done$' "$work/input.out")" -ge "$input_done" ]; do
    [ -s "$work/input.err" ] && fail "input helper: $(cat "$work/input.err")$(desktop_logs)"
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "the input helper did not do '$*' within 60 s$(desktop_gone); where it was: $(tail -n 30 "$desktop_runtime/helper.stacks" 2>/dev/null)"
    sleep 0.05
  done
}

# desktop_gone: when the compositor's session has ended, says so with the end of its log (a
# helper that lost its bus or its display then failed for that reason).
desktop_gone() {
  local group=${kwin_pid:-${mutter_pid:-}} name=kwin
  [ -n "${kwin_pid:-}" ] || name=mutter
  [ -n "$group" ] && ! kill -0 -- "-$group" 2>/dev/null || return 0
  echo "; the $name session has ended: $(tail -n 5 "$work/$name.log" | tr '\n' ' ')"
}

# desktop_logs: the last lines of what the compositor, PipeWire and WirePlumber logged, for a
# failure's message.
desktop_logs() {
  local log
  for log in "$work/mutter.log" "$work/kwin.log" "$desktop_runtime/pipewire.log" \
    "$desktop_runtime/wireplumber.log"; do
    [ -s "$log" ] && printf '\n--- %s:\n%s' "$(basename "$log")" "$(tail -n 8 "$log")"
  done
  return 0
}

# desktop_press CODE SECONDS: an evdev key held that long; desktop_pointer X Y: the pointer there.
desktop_press() { desktop_send hold "$1" "$2"; }
desktop_pointer() { desktop_send motion "$1" "$2"; }

# desktop_monitor CONNECTOR: where mutter has that monitor (Meta-1), as its input helper listed
# them when it started: "X Y W H" in the desktop's coordinates. mutter lays its monitors out from
# the left edge, the one of the most pixels first (its primary), not in their order.
desktop_monitor() {
  awk -v name="$1" '$1 == name && NF == 6 { print $2, $3, $4, $5; found = 1 } END { exit !found }' \
    "$work/input.out" || fail "mutter lists no monitor $1: $(cat "$work/input.out")"
}

# desktop_screenshot NAME MONITOR: one monitor in device pixels as $work/NAME.ppm (a PNG in
# $E2E_KEEP when set).
desktop_screenshot() {
  if [ -n "${kwin_pid:-}" ]; then
    "${as_desktop[@]}" env -i PATH=/usr/bin:/bin DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
      /usr/bin/python3 "$e2e_dir/kwin_screenshot.py" "$2" "$desktop_runtime/shot.ppm" 2>>"$work/screenshot.err" ||
      fail "no screenshot of $2: $(tail -n 1 "$work/screenshot.err")$(desktop_gone)"
    mv "$desktop_runtime/shot.ppm" "$work/$1.ppm"
  else
    desktop_send shot "$2" "$desktop_runtime/shot.ppm" # a folder the helper's user may write
    mv "$desktop_runtime/shot.ppm" "$work/$1.ppm"
  fi
  if [ -n "${E2E_KEEP:-}" ]; then
    mkdir -p "$E2E_KEEP"
    convert "ppm:$work/$1.ppm" "$E2E_KEEP/$1.png"
  fi
}

# desktop_run NAME COMMAND...: as launch, but as the compositor's user, with its Xwayland named
# (DISPLAY, XAUTHORITY) and its Wayland socket; for a client of either.
desktop_run() {
  local name=$1
  shift
  launch "$name" "${as_desktop[@]}" env DISPLAY="$desktop_display" XAUTHORITY="$desktop_xauthority" "$@"
}

# desktop_window NAME MONITOR LEFT: where the compositor shows the program's window on MONITOR,
# whose left edge is at LEFT in the desktop's coordinates; sets window_box "X Y W H" (the
# window's content in the monitor's coordinates), frame_box (with the frame, or the content where
# the frame is the program's own) and window_full (1 when full screen). KWin says where it put the
# window (kwin_windows.py); mutter, whose background has no pure black, shows it as the box of
# black pixels in the screenshot NAME (taken here) of that monitor, its title bar above it.
desktop_window() {
  local x= y w h full
  desktop_screenshot "$1" "$2"
  if [ -n "${kwin_pid:-}" ]; then
    "${as_desktop[@]}" env -i PATH=/usr/bin:/bin DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
      /usr/bin/python3 "$e2e_dir/kwin_windows.py" spray >"$work/windows.out" 2>>"$work/windows.err" ||
      fail "KWin does not say where the window is: $(tail -n 1 "$work/windows.err")"
    grep -q '^windows 1$' "$work/windows.out" || fail "not one window of spray: $(cat "$work/windows.out")"
    read -r x y w h full < <(sed -n 's/^window //p' "$work/windows.out")
    window_box="$((x - $3)) $y $w $h" window_full=$full
    read -r x y w h < <(sed -n 's/^frame //p' "$work/windows.out")
    frame_box="$((x - $3)) $y $w $h"
  else
    read -r x y w h < <("$SCREEN_CHECK" black "$work/$1.ppm" | awk '$2 != "none" { print $2, $3, $4 - $2, $5 - $3 }') || true
    [ -n "${x:-}" ] || fail "$1: no window on $2"
    window_box="$x $y $w $h" frame_box=$window_box
    window_full=0
    [ "$w $h" != "$(sed -n 2p "$work/$1.ppm")" ] || window_full=1 # the PPM's size line
  fi
}
