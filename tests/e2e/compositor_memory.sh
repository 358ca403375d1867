# The compositor's memory while the toy sprays: over 20 s of spraying at 1920 x 1080 the
# compositor's anonymous memory (RssAnon) stays within 50 MB of what it was once the toy's window
# was up. mutter 43 keeps a copy of every XRGB8888 frame a client commits (a depth-24 window
# through its Xwayland alike) and never gives it back: 3.9 GB in 12 s, until it was killed. And
# from the toy's start to its end (SIGTERM) the compositor logs no warning about its windows
# (mutter: "Invalid window geometry" for a geometry set while a window was destroyed).
#
#   compositor_memory.sh DESKTOP    (mutter, mutter-x11: through its Xwayland, kwin, sway)
source "$(dirname "$0")/lib.sh"
desktop=${1:?which desktop}
case $desktop in
  sway) source "$(dirname "$0")/sway_lib.sh" ;;
  *) source "$(dirname "$0")/desktop_lib.sh" ;;
esac
# Natively on Wayland leaks are told apart only with whole stacks (wayland_exit.sh looks for them).
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"

case $desktop in
  sway)
    spray_on_sway 1920 1080
    compositor=$sway_pid
    ;;
  mutter | mutter-x11 | kwin)
    if [ "$desktop" = kwin ]; then start_kwin 1920 1080; else start_mutter 1920 1080; fi
    compositor=$(desktop_compositor)
    log=$work/${desktop%-x11}.log
    logged=$(wc -l <"$log")
    if [ "$desktop" = mutter-x11 ]; then
      desktop_run spray env -u WAYLAND_DISPLAY "$SPRAY"
    else
      launch spray "$SPRAY"
    fi
    spray_pid=$launched_pid
    monitor=$([ "$desktop" = kwin ] && echo Virtual-0 || echo Meta-0)
    shot() { desktop_screenshot "$1" "$monitor"; }
    until_picture_alone shot "$spray_pid"
    ;;
  *) fail "unknown desktop $desktop" ;;
esac
[ -n "$compositor" ] || fail "no compositor process"
compositor_growth "$compositor" "$spray_pid" 20
echo "$desktop: the compositor's RssAnon $((start_kb / 1024)) MB at the start, at most $((most_kb / 1024)) MB over 20 s (+$grown_mb MB)"
[ "$grown_mb" -le 50 ] || fail "$desktop: the compositor's memory grew by $grown_mb MB in 20 s of spraying"
kill -TERM "$spray_pid"
wait_exit "$spray_pid" 5
[ "$exit_status" -eq 0 ] || fail "spray ended with $exit_status"
echo "ok: $desktop: the compositor's memory stays flat while the toy sprays"
if [ -n "${log:-}" ]; then
  sleep 0.5 # what the compositor says of the window's end
  warnings=$(tail -n +$((logged + 1)) "$log" | grep -E 'geometry|xdg_|wl_surface|CRITICAL|protocol error' || true)
  [ -z "$warnings" ] || fail "$desktop: the compositor warned while the toy ran: $warnings"
  echo "ok: $desktop: no warning of the compositor's about the toy's windows"
fi
