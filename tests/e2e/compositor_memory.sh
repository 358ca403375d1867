# While the toy sprays on a 1920 x 1080 monitor, the compositor's anonymous memory stays within
# 50 MB of what it was once the toy's picture was shown: a compositor that keeps a copy of each
# frame a client sends in one pixel format and not another (mutter 43 with XRGB8888 buffers, or
# with a depth-24 window through its Xwayland) grew by hundreds of megabytes a second.
#
#   compositor_memory.sh DESKTOP       (ctest -R e2e_compositor_memory_DESKTOP)
#
# DESKTOP: mutter, kwin or sway (the program natively on Wayland), mutter-x11 or kwin-x11 (on the
# compositor's Xwayland). SPRAY_SECONDS (20 unless given) is how long it sprays.
source "$(dirname "$0")/lib.sh"
desktop=${1:?which desktop}
seconds=${SPRAY_SECONDS:-20}
case $desktop in
  sway) source "$(dirname "$0")/sway_lib.sh" ;;
  mutter* | kwin*) source "$(dirname "$0")/desktop_lib.sh" ;;
  *) fail "unknown desktop $desktop" ;;
esac
# The leaks a sanitized program leaves in the system's libraries are not this test's business.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"

case $desktop in
  sway)
    start_sway 1920 1080
    compositor=$sway_pid
    launch spray "$SPRAY"
    shot() { wayland_screenshot "$1" HEADLESS-1; }
    ;;
  mutter* | kwin*)
    "start_${desktop%-x11}" 1920 1080
    compositor=$(desktop_compositor)
    if [ "$desktop" = "${desktop%-x11}" ]; then
      launch spray "$SPRAY"
    else
      desktop_run spray env -u WAYLAND_DISPLAY "$SPRAY"
    fi
    case $desktop in
      mutter*) shot() { desktop_screenshot "$1" Meta-0; } ;;
      kwin*) shot() { desktop_screenshot "$1" Virtual-0; } ;;
    esac
    ;;
esac
spray_pid=$launched_pid
anon() { awk '/^RssAnon:/ { print $2 }' "/proc/$compositor/status"; }

until_picture_alone shot "$spray_pid"
start=$(anon)
most=$start
end=$((SECONDS + seconds))
while [ "$SECONDS" -lt "$end" ]; do
  kill -0 "$spray_pid" 2>/dev/null || fail "spray ended while spraying"
  now=$(anon)
  [ "$now" -le "$most" ] || most=$now
  [ $((most - start)) -le 51200 ] ||
    fail "$desktop: the compositor's memory grew from $((start / 1024)) MB to $((most / 1024)) MB within $seconds s"
  sleep 0.5 # a sample every half second while the toy sprays
done
echo "ok: $desktop: the compositor's memory $((start / 1024)) MB at the first picture, at most $((most / 1024)) MB over $seconds s of spraying"
