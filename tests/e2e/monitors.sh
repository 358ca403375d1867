# On a desktop of two 1920 x 1080 monitors side by side, with the user on the second one (the
# pointer there, or on sway that output focused), the program goes full screen on the second
# monitor: the start picture is centred there, doubled, and the keys reach it from the start
# (Right moves the brush, C steps to red, F12 saves what is shown, Escape ends it with 0).
# --monitor=1 puts it on the first one instead.
#
#   monitors.sh DESKTOP
#
# DESKTOP: sway (native Wayland, its second output focused), mutter or kwin (native Wayland),
# mutter-x11 or kwin-x11 (the program on the compositor's Xwayland), xvfb or xvfb-openbox (one
# 3840 x 1080 X screen split into two RandR monitors, without and with a window manager), xorg (an
# X server with two real outputs, Xorg's dummy driver, without a window manager). With
# first_monitor_size=WxH or second_monitor_size=WxH (mutter and mutter-x11) that monitor is of
# that size; the picture is then laid out for the user's (a 2560 x 1440 one: three times,
# 1920 x 1440 at 320, 0), and the pointer is at the centre of the second monitor wherever mutter
# put it (the larger first: a 2560 x 1440 second one at the left edge). With monitor_count=3 (kwin
# and kwin-x11) there are three, the user on the third: on Xwayland the pointer a client is told
# of before it has been over one of its windows, the screen's centre, is then on the second.
source "$(dirname "$0")/lib.sh"
desktop=${1:?which desktop}
case $desktop in
  sway) source "$(dirname "$0")/sway_lib.sh" ;;
  mutter* | kwin*) source "$(dirname "$0")/desktop_lib.sh" ;;
esac
# Natively on Wayland the leaks that SDL and the system libraries leave are told apart only with
# whole stacks, too slow for held keys: wayland_exit.sh looks for leaks there, this script does not.
case $desktop in
  sway | mutter | kwin) [ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ;;
esac

# start_spray NAME [OPTION]: the program, natively or on the compositor's Xwayland.
start_spray() {
  local name=$1
  shift
  if [ "${desktop%-x11}" = "$desktop" ]; then
    launch "$name" "$SPRAY" "$@"
  else
    desktop_run "$name" env -u WAYLAND_DISPLAY "$SPRAY" "$@"
  fi
}

# The desktop, with the user on the last monitor (the second unless told); then the program on it.
count=${monitor_count:-2}
case $desktop in
  sway)
    start_sway 1920 1080 1 2
    keyboard_attached
    launch spray "$SPRAY"
    wait_wayland_window "$launched_pid" 10
    ;;
  mutter | kwin | mutter-x11 | kwin-x11)
    if [ -n "${first_monitor_size:-}${second_monitor_size:-}" ]; then # mutter: other sizes
      start_mutter "${first_monitor_size:-1920x1080}" "${second_monitor_size:-1920x1080}"
    else
      "start_${desktop%-x11}" 1920 1080 "$count"
    fi
    first_box="0 0 1920 1080" second_box="$(((count - 1) * 1920)) 0 1920 1080"
    [ -z "${mutter_pid:-}" ] || first_box=$(desktop_monitor Meta-0) second_box=$(desktop_monitor Meta-1)
    read -r _ _ first_width first_height <<<"$first_box"
    read -r second_x second_y second_width second_height <<<"$second_box"
    desktop_pointer $((second_x + second_width / 2)) $((second_y + second_height / 2))
    start_spray spray
    ;;
  xvfb | xvfb-openbox | xorg)
    if [ "$desktop" = xorg ]; then
      start_xorg_outputs 2
    else
      start_xvfb 3840 1080
      launch monitors "$SCREEN_MONITORS" 1920x1080+0+0 1920x1080+1920+0
      wait_for_line "$work/monitors.out" '^monitors 2$' 5
    fi
    [ "$desktop" != xvfb-openbox ] || start_openbox
    xdotool mousemove 2880 540
    launch spray "$SPRAY"
    wait_window "You can't See This!" 10
    ;;
  *) fail "unknown desktop $desktop" ;;
esac
spray_pid=$launched_pid

# monitor_shot N NAME: a screenshot of monitor N (1, 2 or 3) alone, in its own pixels, as
# $work/NAME.ppm; first_monitor and user_monitor NAME take one of the first and the user's.
monitor_shot() {
  case $desktop in
    sway) wayland_screenshot "$2" "HEADLESS-$1" ;;
    mutter*) desktop_screenshot "$2" "Meta-$(($1 - 1))" ;;
    kwin*) desktop_screenshot "$2" "Virtual-$(($1 - 1))" ;;
    xvfb* | xorg)
      screenshot "$2-screen"
      convert "$work/$2-screen.ppm" -crop "1920x1080+$((($1 - 1) * 1920))+0" +repage "ppm:$work/$2.ppm"
      ;;
  esac
}
first_monitor() { monitor_shot 1 "$1"; }
user_monitor() { monitor_shot "$count" "$1"; }

# key NAME SECONDS: a key held, from the desktop's own keyboard (Right, c, F12 or Escape).
key() {
  case $desktop in
    sway) press "$1" "$2" ;;
    mutter* | kwin*)
      local -A code=([Right]=106 [c]=46 [Escape]=1 [F12]=88)
      desktop_press "${code[$1]}" "$2"
      ;;
    xvfb* | xorg) hold "$1" "$2" ;;
  esac
}

# The picture on the user's monitor: on 1920 x 1080 doubled at 320, 60.
picture_on "${second_width:-1920}" "${second_height:-1080}"
until_picture_alone user_monitor "$spray_pid" first_monitor
check_start_picture alone "${second_width:-1920}" "${second_height:-1080}"
"$SCREEN_CHECK" blocks "$work/alone.ppm" "$picture_left" "$picture_top" $((640 * factor)) \
  $((480 * factor)) "$factor" ||
  fail "not $factor x $factor blocks in $((640 * factor)) x $((480 * factor)) at $picture_left, $picture_top of the user's monitor"
echo "ok: $desktop: the start picture on monitor $count of $count, in $paint_box"
case $desktop in
  xvfb* | xorg) # the window covers the second monitor alone, with a window manager or without
    eval "$(xdotool getwindowgeometry --shell "$(xdotool search --name "You can't See This!" | head -n 1)")"
    [ "$WIDTH x $HEIGHT at $X, $Y" = "1920 x 1080 at 1920, 0" ] ||
      fail "the window is $WIDTH x $HEIGHT at $X, $Y, not over the second monitor alone"
    ;;
esac

key Right 0.6 # some 40 frames: the brush goes about 40 picture pixels right of 320 (to 345 at least)
sleep 0.1
# C held longer than a frame, shorter than the 114 ms of a frame with C down: red. A loaded
# compositor may hand the press and its release over within one frame, which the program never
# sees down; then C is pressed again, at most twice more, while nothing but grey is painted.
for try in 1 2 3; do
  key c 0.1
  sleep 0.4
  user_monitor keys
  facts keys
  [ $((red + green + blue)) -eq 0 ] || break
  echo "note: C press $try painted no colour; pressed again"
done
# Red as a rule; a loaded compositor that hands the release over late makes the hold longer than
# one step, green or blue then (seen on mutter's Xwayland on 2 cores): C reached it all the same.
read -r _ _ x1 _ <<<"$paint_box"
[ "$x1" -gt $((picture_left + 345 * factor)) ] && [ $((red + green + blue)) -gt 0 ] ||
  fail "the keys did not reach the program: paint to column $x1, $((red + green + blue)) coloured pixels"
echo "ok: $desktop: Right and C reach it (paint to column $x1, $red red, $((green + blue)) green or blue)"

# F12 saves the picture the user's monitor shows (into a folder the desktop's user may write).
mkdir -p "$XDG_PICTURES_DIR"
chmod 777 "$XDG_PICTURES_DIR"
key F12 0.1
check_saved user_monitor "$picture_left" "$picture_top" "$factor"
echo "ok: $desktop: F12 saves the picture shown"

key Escape 0.3
wait_exit "$spray_pid" 5
[ "$exit_status" -eq 0 ] || fail "Escape: spray ended with $exit_status"
echo "ok: $desktop: Escape ends it with 0"

# --monitor=1 overrides where the user is: the picture on the first monitor (Meta-0, which
# Xwayland lists second when mutter put the larger second one at the left edge).
[ -z "${second_monitor_size:-}" ] || exit 0
case $desktop in
  sway | xvfb | xorg | mutter-x11 | kwin-x11)
    start_spray spray-first --monitor=1
    until_picture_alone first_monitor "$launched_pid" user_monitor
    check_start_picture alone "${first_width:-1920}" "${first_height:-1080}"
    echo "ok: $desktop: --monitor=1 puts it on the first monitor"
    ;;
esac
