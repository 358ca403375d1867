# Shared by the end-to-end scripts (sourced): a private Xvfb, the processes a script starts,
# screenshots and waiting for output. Everything started here is stopped by its process id when
# the script ends, however it ends.
set -euo pipefail

# An end-to-end script is run by ctest, which names the programs it tries (SPRAY, PROBE,
# SCREEN_CHECK...); started by hand it says in one line how to run it instead.
if [ -z "${SCREEN_CHECK:-}" ] && [ "$(basename "$(dirname "$0")")" = e2e ]; then
  # Its tests' names in CMakeLists.txt, a name made of a CMake variable (${wm}) matching any.
  e2e_tests=$(sed -n "s/.*spray_e2e_test(\([^ ]*\) $(basename "$0")\b.*/\1/p" \
    "$(dirname "$0")/CMakeLists.txt" | sed 's/\${[^}]*}/.*/g' | sort -u | paste -sd '|')
  echo "$(basename "$0") is run by ctest, which names the programs it tries: ctest --test-dir build/test -R '^(${e2e_tests:-e2e_})\$' --output-on-failure" >&2
  exit 2
fi

# The tests choose their own display; a desktop's settings must not leak in.
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

work=$(mktemp -d "${TMPDIR:-/tmp}/spray-e2e.XXXXXX")
# F12 saves a picture: into the script's own folder, never the user's.
export XDG_PICTURES_DIR="$work/pictures"
started=()
# Process groups (by their leader's id) stopped as a whole: a desktop session whose compositor,
# session bus and helpers are started by a launcher that does not stop them when it is stopped.
started_groups=()

cleanup() {
  local pid
  for pid in "${started_groups[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  local i
  for pid in "${started_groups[@]}"; do
    for i in $(seq 40); do kill -0 -- "-$pid" 2>/dev/null && sleep 0.05; done
    kill -KILL -- "-$pid" 2>/dev/null || true # a compositor busy in a loop of its own
  done
  # A process that does not end within 10 s of its SIGTERM is named, with where the kernel has it
  # waiting, and killed: the script fails with that instead of waiting until ctest's limit.
  local stuck=()
  for pid in "${started[@]}"; do
    for i in $(seq 200); do kill -0 "$pid" 2>/dev/null && sleep 0.05 || break; done
    if kill -0 "$pid" 2>/dev/null; then
      stuck+=("$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | cut -c1-100)(waiting in $(cat "/proc/$pid/wchan" 2>/dev/null), state $(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null))")
      kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
  if [ ${#stuck[@]} -gt 0 ]; then
    printf 'FAIL: did not end within 10 s of SIGTERM: %s\n' "${stuck[@]}" >&2
    exit 1
  fi
}
trap cleanup EXIT

# share_with_desktops VARIABLE...: the compositors and their clients run as the unprivileged
# user "nobody" when the tests run as root (sway_lib.sh, desktop_lib.sh), and the checkout may lie
# where that user cannot go (a home folder of mode 700): the files the named variables point to
# are copied into $work/shared, which any user may read, and the variables point to the copies.
# e2e_dir is set to a copy of this folder's helpers (scripts, suppressions). Not root: as they are.
share_with_desktops() {
  local var path
  e2e_dir=${e2e_dir:-$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)}
  [ "$(id -u)" -eq 0 ] || return 0
  mkdir -p "$work/shared"
  chmod 755 "$work" "$work/shared"
  if [ "$e2e_dir" != "$work/shared" ]; then
    cp "$e2e_dir"/*.py "$e2e_dir"/*.supp "$work/shared/"
    e2e_dir=$work/shared
  fi
  for var in "$@"; do
    path=${!var:-}
    [ -n "$path" ] && [ -f "$path" ] && [ "$path" != "$work/shared/$(basename "$path")" ] || continue
    cp "$path" "$work/shared/"
    export "$var=$work/shared/$(basename "$path")"
  done
  chmod -R a+rX "$work/shared"
}

# fail MESSAGE: ends the script with 1, showing what the started programs wrote to stderr.
fail() {
  echo "FAIL: $*" >&2
  local err
  for err in "$work"/*.err; do
    [ -s "$err" ] && { echo "--- $(basename "$err"):"; tail -n 20 "$err"; } >&2
  done
  exit 1
}

# until_started NAME PID LOG CHECK...: waits, at most 10 s, until the command CHECK succeeds
# while the server NAME (process PID, writing LOG) starts; ends the script with the log's last
# lines when the server dies first or CHECK never succeeds.
until_started() {
  local name=$1 pid=$2 log=$3 i
  shift 3
  for i in $(seq 200); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || fail "$name did not start: $(tail -n 5 "$log")"
    sleep 0.05
  done
  fail "$name did not start within 10 s: $(tail -n 5 "$log")"
}

# start_xvfb W H [DEPTH]: a new X server with one W x H screen of DEPTH bits (24 unless given);
# sets DISPLAY, xvfb_pid and screen_bits (the bits a channel that screen_check compares colours
# at: the screenshot has 8, so a 30-bit screen's 10 are compared at 8). Words in $xvfb_options
# are passed on to Xvfb.
start_xvfb() {
  case "${3:-24}" in
    15) screen_bits=5,5,5 ;;
    16) screen_bits=5,6,5 ;;
    *) screen_bits=8,8,8 ;;
  esac
  local number_file="$work/display.$$.$RANDOM"
  : >"$number_file"
  # shellcheck disable=SC2086 # xvfb_options is split into words
  Xvfb -displayfd 3 -screen 0 "${1}x${2}x${3:-24}" -nolisten tcp ${xvfb_options:-} 3>"$number_file" \
    2>>"$work/xvfb.log" &
  xvfb_pid=$!
  started+=("$xvfb_pid")
  until_started Xvfb "$xvfb_pid" "$work/xvfb.log" test -s "$number_file"
  export DISPLAY=":$(head -n1 "$number_file")"
}

# start_xorg_outputs N: a new X server (Xorg with its dummy video driver) whose 24-bit screen is
# N RandR outputs of 1920 x 1080 side by side, each with a CRTC of its own (DUMMY0 at 0, 0,
# DUMMY1 right of it...), as a machine with N monitors has; Xvfb has one output. Keys and the
# pointer come through XTEST alone (no input devices, no console's): xdotool's. Its settings are
# the test's own, it takes no virtual terminal of its own. Sets DISPLAY, xvfb_pid (the server's
# process, stopped as Xvfb's is) and screen_bits.
start_xorg_outputs() {
  local n=$1 dir="$work/xorg" number_file="$work/display.$$.$RANDOM" i
  screen_bits=8,8,8
  mkdir -p "$dir/conf.d"
  cat >"$dir/xorg.conf" <<EOF
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
  Option "AllowMouseOpenFail" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam $((n * 1920 * 1080 * 4 / 1024 + 1024))
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Modeline "1920x1080" 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual $((n * 1920)) 1080
    Modes "1920x1080"
  EndSubSection
EndSection
EOF
  : >"$number_file"
  Xorg -config "$dir/xorg.conf" -configdir "$dir/conf.d" -logfile "$work/xorg.log" -noreset \
    -nolisten tcp -novtswitch -sharevts -keeptty -displayfd 3 3>"$number_file" \
    >>"$work/xorg.err" 2>&1 &
  xvfb_pid=$!
  started+=("$xvfb_pid")
  until_started Xorg "$xvfb_pid" "$work/xorg.err" test -s "$number_file"
  export DISPLAY=":$(head -n1 "$number_file")"
  # The dummy driver starts with DUMMY0 alone connected; an output given a mode is connected.
  for ((i = 1; i < n; i++)); do
    xrandr --addmode "DUMMY$i" 1920x1080
    xrandr --output "DUMMY$i" --mode 1920x1080 --right-of "DUMMY$((i - 1))"
  done
  [ "$(xrandr --listactivemonitors | sed -n 's/^Monitors: //p')" = "$n" ] ||
    fail "Xorg has not $n outputs: $(xrandr --listactivemonitors)"
}

# unused_display: the name of a display that no X server serves.
unused_display() {
  local n
  for n in $(seq 99 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo ":$n"; return; }
  done
  fail "no unused display number"
}

# wait_window TITLE SECONDS [COMMAND...]: until a window with this title is on the screen (xdotool
# run through COMMAND when given: as a compositor's user, on its Xwayland).
wait_window() {
  local name=$1 seconds=$2 deadline=$((SECONDS + $2))
  shift 2
  # xdotool ends with an X error when a window it looks at goes meanwhile (a window manager
  # starting makes and destroys windows of its own): it is asked again.
  until timeout 2 "$@" xdotool search --sync --onlyvisible --name "$name" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no window '$name' within $seconds s"
    sleep 0.1
  done
}

# wait_focus TITLE SECONDS [COMMAND...]: until the window with this title has the keyboard focus
# (xdotool run through COMMAND as in wait_window), so that keys pressed from now on reach it.
wait_focus() {
  local name=$1 seconds=$2 deadline=$((SECONDS + $2)) window focus
  shift 2
  for ((;;)); do
    window=$(timeout 2 "$@" xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1) || true
    focus=$(timeout 2 "$@" xdotool getwindowfocus 2>/dev/null) || true
    [ -n "$window" ] && [ "$focus" = "$window" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || fail "the window '$name' had not the keyboard focus within $seconds s"
    sleep 0.05
  done
}

# until_shows NAME CHECK...: screenshots NAME until the command CHECK... NAME passes on one, for at
# most 10 s (the frames after the last key come late on a loaded machine); then CHECK is run once
# more on the last, in this shell, which fails the script with its message or sets what it sets.
until_shows() {
  local name=$1 deadline=$((SECONDS + 10))
  shift
  for ((;;)); do
    screenshot "$name"
    ("$@" "$name") >/dev/null 2>&1 && break
    [ "$SECONDS" -lt "$deadline" ] || break
    sleep 0.05
  done
  "$@" "$name"
}

# window_at WINDOW W H X Y SECONDS: until the X window is W x H at X, Y (as xdotool says, which
# sets WIDTH, HEIGHT, X and Y); false when it is not within SECONDS.
window_at() {
  local deadline=$((SECONDS + $6))
  for ((;;)); do
    eval "$(xdotool getwindowgeometry --shell "$1")"
    [ "$WIDTH $HEIGHT $X $Y" = "$2 $3 $4 $5" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

stop_xvfb() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
}

# start_openbox: the openbox window manager on DISPLAY, with its stock settings (Alt+F4 closes);
# returns once it manages the screen. Sets openbox_pid.
start_openbox() {
  HOME=$work XDG_CONFIG_HOME=$work/config openbox --sm-disable >>"$work/openbox.log" 2>&1 &
  openbox_pid=$!
  started+=("$openbox_pid")
  window_manager_ready openbox "$openbox_pid" "$work/openbox.log"
}

# start_window_manager NAME: an X11 window manager on DISPLAY (openbox, xfwm4, i3 with a config of
# its own that binds no keys, metacity, kwin_x11, or mutter as GNOME runs it on X11; xfwm4, KWin
# and mutter each on a session bus of its own), returning once it manages the screen. Sets wm_pid.
start_window_manager() {
  case $1 in
    openbox) start_openbox && wm_pid=$openbox_pid && return ;;
    metacity) metacity --replace >>"$work/wm.log" 2>&1 & ;;
    # A process group of its own, stopped as a whole: the session bus and what it started
    # (xfconfd, kglobalaccel, the accessibility bus) outlive the window manager and the launcher.
    mutter) HOME=$work setsid dbus-run-session -- mutter --x11 --replace >>"$work/wm.log" 2>&1 & ;;
    xfwm4) HOME=$work setsid dbus-run-session -- xfwm4 >>"$work/wm.log" 2>&1 & ;;
    kwin_x11)
      HOME=$work QT_QPA_PLATFORM=xcb setsid dbus-run-session -- kwin_x11 --replace >>"$work/wm.log" 2>&1 &
      ;;
    i3)
      printf '%s\n' '# i3 config file (v4)' 'font pango:monospace 8' >"$work/i3.config"
      i3 -c "$work/i3.config" >>"$work/wm.log" 2>&1 &
      ;;
    *) fail "unknown window manager $1" ;;
  esac
  wm_pid=$!
  case $1 in
    mutter | xfwm4 | kwin_x11) started_groups+=("$wm_pid") ;;
    *) started+=("$wm_pid") ;;
  esac
  window_manager_ready "$1" "$wm_pid" "$work/wm.log"
}

# window_manager_ready NAME PID LOG: waits, at most 10 s, until the window manager lists its
# clients (_NET_CLIENT_LIST). A window manager names itself (_NET_SUPPORTING_WM_CHECK) early in
# its start, and openbox lists its clients once it has set up; a window mapped in between can be
# left unmanaged, unmapped for good, and the program waits for its map for ever.
# xfwm4 lists no clients before it has one, and a window mapped while it starts can end it (an X
# error): it counts as ready once it names itself, which it does late in its start.
window_manager_ready() {
  if [ "$1" = xfwm4 ]; then
    until_started "$1" "$2" "$3" names_itself
  else
    until_started "$1" "$2" "$3" lists_clients
  fi
}
lists_clients() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q '(WINDOW)'; }
names_itself() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

stop_openbox() {
  [ -n "${openbox_pid:-}" ] || return 0
  kill "$openbox_pid" 2>/dev/null || true
  wait "$openbox_pid" 2>/dev/null || true
  openbox_pid=
}

# launch NAME COMMAND...: runs the command in the background, its output in $work/NAME.out and
# $work/NAME.err; sets launched_pid.
launch() {
  local name=$1
  shift
  "$@" >"$work/$name.out" 2>"$work/$name.err" &
  launched_pid=$!
  started+=("$launched_pid")
}

# has_line FILE PATTERN [AFTER]: whether a line of FILE after its first AFTER lines matches the
# extended regex PATTERN.
has_line() {
  awk -v after="${3:-0}" -v pattern="$2" \
    'NR > after && $0 ~ pattern { found = 1 } END { exit !found }' "$1" 2>/dev/null
}

# wait_for_line FILE PATTERN SECONDS [AFTER]: until has_line FILE PATTERN AFTER.
wait_for_line() {
  local i
  for i in $(seq "$(($3 * 20))"); do
    has_line "$1" "$2" "${4:-0}" && return 0
    sleep 0.05
  done
  fail "no line matching '$2' in $1 within $3 s; it holds: $(cat "$1" 2>/dev/null)"
}

# lines FILE: how many lines the file holds now.
lines() { wc -l <"$1"; }

# wait_exit PID SECONDS: waits at most SECONDS for the process to end; sets exit_status.
wait_exit() {
  local i
  for i in $(seq "$(($2 * 20))"); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$1" 2>/dev/null && fail "process $1 still runs after $2 s"
  exit_status=0
  wait "$1" || exit_status=$?
}

# rss_anon_kb PID: the process's anonymous resident memory (RssAnon) in kB.
rss_anon_kb() { awk '/^RssAnon:/ { print $2 }' "/proc/$1/status"; }

# compositor_growth COMPOSITOR PID SECONDS: the compositor's RssAnon now and each second for that
# many seconds while the client PID (launched as "spray") runs; sets start_kb, most_kb (the
# largest reading) and grown_mb (their difference, whole MB). Fails when either one ends.
compositor_growth() {
  local compositor=$1 pid=$2 now_kb i
  kill -0 "$pid" 2>/dev/null || fail "spray ended: $(cat "$work/spray.err" 2>/dev/null)"
  start_kb=$(rss_anon_kb "$compositor") || fail "no compositor process $compositor"
  most_kb=$start_kb
  for i in $(seq "$3"); do
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "spray ended while spraying: $(cat "$work/spray.err" 2>/dev/null)"
    now_kb=$(rss_anon_kb "$compositor") || fail "the compositor ended while the toy sprayed"
    [ "$now_kb" -le "$most_kb" ] || most_kb=$now_kb
  done
  grown_mb=$(((most_kb - start_kb) / 1024))
}

# screenshot NAME: the whole screen as $work/NAME.ppm (kept as a PNG in $E2E_KEEP when set).
screenshot() {
  xwd -root -silent | convert xwd:- "ppm:$work/$1.ppm"
  if [ -n "${E2E_KEEP:-}" ]; then
    mkdir -p "$E2E_KEEP"
    convert "ppm:$work/$1.ppm" "$E2E_KEEP/$1.png"
  fi
}

# hold KEY SECONDS: the key down for that long (longer than a frame, so a poll sees it).
hold() {
  xdotool keydown "$1" sleep "$2" keyup "$1"  # one process: no start-up time inside the hold
}

# facts NAME [X0 Y0 X1 Y1]: reads screen_check's facts of screenshot NAME into paint_box (the
# words "X0 Y0 X1 Y1", or "none") and grey, red, green, blue and other (pixel counts).
facts() {
  local name=$1 out
  shift
  out=$("$SCREEN_CHECK" "--bits=${screen_bits:-8,8,8}" facts "$work/$name.ppm" "$@") || fail "screen_check facts $name: $out"
  paint_box=$(sed -n 's/^paint //p' <<<"$out")
  local ramp
  for ramp in grey red green blue other; do
    printf -v "$ramp" '%s' "$(sed -n "s/^colours.* $ramp=\([0-9]*\).*/\1/p" <<<"$out")"
  done
}

# until_picture_alone SHOT PID [OTHER]: within 10 s (a loaded machine's compositor is slow to
# start), and in four screenshots at least, the screenshot alone.ppm that SHOT alone (a command
# taking a screenshot's name) takes shows the picture alone: black bars and grey paint, nothing of
# the desktop; fails once process PID has ended. On failure OTHER NAME, a screenshot of the other
# monitor, says what is there. (Under the sanitizers, with three mutters at once, one screenshot
# of a 2560 x 1440 monitor through mutter's screen cast took the whole 10 s.)
until_picture_alone() {
  local shot=$1 pid=$2 other_shot=${3:-} deadline=$((SECONDS + 10)) tries=0
  for ((;;)); do
    "$shot" alone
    facts alone
    [ "$grey" -gt 0 ] && [ $((red + green + blue + other)) -eq 0 ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "spray ended"
    tries=$((tries + 1))
    [ "$SECONDS" -lt "$deadline" ] || [ "$tries" -lt 4 ] || break
    sleep 0.25
  done
  local seen="paint $paint_box, $other pixels of the desktop"
  if [ -n "$other_shot" ]; then
    "$other_shot" elsewhere
    facts elsewhere
    seen="$seen; the other monitor: paint $paint_box, $grey grey, $other of the desktop"
  fi
  fail "the monitor does not show the picture alone ($seen)"
}

# check_saved SHOT X Y FACTOR [ERR]: after F12, the toy's line in ERR ($work/spray.err unless
# named) names the picture it saved, and that picture equals what the screen shows then (SHOT
# NAME, a command taking a screenshot's name) in FACTOR x FACTOR blocks from X, Y, but for the
# brush's box, which sprays on.
check_saved() {
  local err=${5:-$work/spray.err} f=$4 out x0 y0 x1 y1
  wait_for_line "$err" '^spray: (saved|cannot save)' 3
  "$1" saved-screen
  saved=$(sed -n 's/^spray: saved the picture to //p' "$err" | tail -n 1)
  [ -f "$saved" ] || fail "no picture saved: $(cat "$err")"
  convert "$saved" -sample "$((100 * f))%" "ppm:$work/saved.ppm"
  local size
  size=$(identify -format '%wx%h' "$work/saved.ppm")
  convert "$work/saved-screen.ppm" -crop "${size}+$2+$3" +repage "ppm:$work/saved-screen.ppm"
  out=$("$SCREEN_CHECK" differ "$work/saved.ppm" "$work/saved-screen.ppm") || fail "$out"
  read -r _ x0 y0 x1 y1 <<<"$out"
  [ "$x0" = none ] || { [ $((x1 - x0)) -le $((8 * f)) ] && [ $((y1 - y0)) -le $((8 * f)) ]; } ||
    fail "the screen differs from the saved picture beyond the brush's box: $out"
  echo "ok: the screen equals the saved picture but for the brush's box ($out)"
}

# sharp_with_new_paint NAME X Y W H FACTOR WHAT [WHERE]: screenshot NAME shows the picture in
# uniform FACTOR x FACTOR blocks in W x H at X, Y with black around, and paint other than at the
# last such check (painted_before); WHAT names the moment for failures, WHERE the screen.
painted_before=none
sharp_with_new_paint() {
  local where=${8:+ $8}
  "$SCREEN_CHECK" blocks "$work/$1.ppm" "$2" "$3" "$4" "$5" "$6" ||
    fail "$7: not $6 x $6 blocks in $4 x $5 at $2, $3$where with black around"
  facts "$1"
  [ "$paint_box" != none ] && [ "$paint_box" != "$painted_before" ] ||
    fail "$7: no new paint$where (paint at $paint_box, before $painted_before)"
  painted_before=$paint_box
  echo "ok: $7: $6 x $6 blocks$where, paint at $paint_box"
}

# spray_start W H: an X server of that size with the spray program running on it, its window up.
spray_start() {
  start_xvfb "$1" "$2"
  launch spray "$SPRAY"
  spray_pid=$launched_pid
  wait_window "You can't See This!" 10
  wait_focus "You can't See This!" 10
}

# refused_without_display WHAT COMMAND...: the command, run with no display named and then with
# a display that no server serves, ends with 1 and exactly one line on stderr saying why.
refused_without_display() {
  local what=$1 display status
  shift
  for display in "" "$(unused_display)"; do
    status=0
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" timeout 10 "$@" \
      >"$work/none.out" 2>"$work/none.err" || status=$?
    [ "$status" -eq 1 ] || fail "display '$display': $what ended with $status"
    [ "$(wc -l <"$work/none.err")" -eq 1 ] ||
      fail "display '$display': not one line: $(cat "$work/none.err")"
    grep -qi 'display' "$work/none.err" || fail "display '$display': no reason: $(cat "$work/none.err")"
    echo "ok: display '$display' is refused: $(cat "$work/none.err")"
  done
}

# picture_on W H: where a W x H screen shows the 640 x 480 picture full screen; sets factor (the
# largest whole one that fits) and picture_left, picture_top (the picture's corner, centred).
picture_on() {
  factor=$(($1 / 640 < $2 / 480 ? $1 / 640 : $2 / 480))
  picture_left=$((($1 - 640 * factor) / 2)) picture_top=$((($2 - 480 * factor) / 2))
}

# check_start_picture NAME [W H]: the screenshot NAME, taken just after start on a screen of
# W x H (1920 x 1080 unless given), holds grey-ramp paint only, all inside the 8 x 8 box around
# the picture's centre (picture columns 316 to 323 and rows 236 to 243; on 1920 x 1080 each pixel
# 2 x 2 from 320, 60).
check_start_picture() {
  local factor picture_left picture_top
  picture_on "${2:-1920}" "${3:-1080}"
  local f=$factor left=$picture_left top=$picture_top
  facts "$1"
  read -r x0 y0 x1 y1 <<<"$paint_box"
  [ "$paint_box" != none ] || fail "nothing is painted"
  [ "$x0" -ge $((left + 316 * f)) ] && [ "$y0" -ge $((top + 236 * f)) ] &&
    [ "$x1" -le $((left + 324 * f)) ] && [ "$y1" -le $((top + 244 * f)) ] ||
    fail "paint outside the box around the centre: $paint_box"
  [ "$grey" -gt 0 ] && [ $((red + green + blue + other)) -eq 0 ] ||
    fail "colours other than grey: grey=$grey red=$red green=$green blue=$blue other=$other"
}

# check_painted_right NAME: the screenshot NAME of a 640 x 480 screen, after Right held about a
# second and C pressed once, holds grey and red paint only, reaching well right of the start box.
check_painted_right() {
  facts "$1" 0 0 640 480
  [ $((green + blue + other)) -eq 0 ] || fail "colours off the grey and red ramps: $green $blue $other"
  facts "$1" 340 0 640 480 # right of the start box
  [ "$grey" -gt 0 ] || fail "no grey paint right of the start"
  [ "$red" -gt 0 ] || fail "no red paint right of the start"
  read -r x0 _ x1 _ <<<"$paint_box"
  [ "$x1" -gt 370 ] || fail "the paint reaches only to column $x1"
}
