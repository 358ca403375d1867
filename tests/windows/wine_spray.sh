# spray.exe under Wine in Xvfb at 1920 x 1080, driven by xdotool and seen by xwd: the start
# picture doubled and centred with black around it; arrows and C paint what the headless device
# paints for the same keys (F12's picture, replayed by the Linux spray-picture, is the same file
# byte for byte, and the screen shows it); Alt+Enter's window with a title bar and back; Escape,
# Alt+F4, the close button of --window's window and the end of the session end it with 0;
# --scale and --fit put the picture where the layout says; the window has the toy's icon; the
# options answer on the console; a picture the Linux spray-picture made replays in
# spray-picture.exe to the same pixels.
#
# Environment: SPRAY_EXE, SPRAY_PICTURE_EXE, LINUX_SPRAY_PICTURE, WINEPREFIX and DISPLAY (the
# prefix scripts/windows.sh makes, its wineserver running, and the Xvfb it started for it).
set -euo pipefail
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
work=$(mktemp -d)
spray=""
cleanup() {
  [ -n "$spray" ] && kill "$spray" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/err" ] && sed 's/^/  spray: /' "$work/err" >&2
  exit 1
}

# --- the X server the prefix's desktop is on ---------------------------------------------------
# Wine's desktop process, which tells programs the monitors, opens the display once for the whole
# prefix: scripts/windows.sh starts the 1920 x 1080 Xvfb before anything of Wine and hands it on.
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run through scripts/windows.sh --test"
read -r width height <<<"$(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) .*/\1 \2/p')"
[ "$width x $height" = "1920 x 1080" ] || fail "the display is $width x $height, not 1920 x 1080"

shot() { xwd -root -silent | convert xwd:- "$work/$1.png"; }
# A key held long enough for a polled key state to see it.
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}
# The box around every non-black pixel, "W H X Y", of an image (or of part of it).
paint_box() {
  local box
  box=$(convert "$1" -fill none -format '%@' info: 2>/dev/null)
  [ "$box" != "0x0+0+0" ] || box="0x0+0+0"
  echo "$box" | sed 's/[x+]/ /g'
}
# The picture area of a full-screen screenshot, one pixel of each 2 x 2 block.
picture_of() { convert "$work/$1.png" -crop 1280x960+320+60 +repage -sample 50% "$work/$2.png"; }
# The newest picture spray said it saved, as a Linux path.
saved_picture() {
  local path
  path=$(sed -n 's/^spray: saved the picture to //p' "$work/err" | tail -1 | tr -d '\r')
  [ -n "$path" ] || fail "no picture saved"
  winepath -u "$path" 2>/dev/null
}
wait_saved() {
  local count=$1 deadline=$((SECONDS + 10))
  until [ "$(grep -c '^spray: saved the picture' "$work/err" || true)" -ge "$count" ]; do
    [ $SECONDS -lt $deadline ] || fail "F12 saved no picture"
    sleep 0.05
  done
}
start_spray() {
  (cd "$work" && exec wine "$SPRAY_EXE" "$@" >"$work/out" 2>"$work/err") &
  spray=$!
  local deadline=$((SECONDS + 30))
  # Shown once the start picture's first paint is on the screen.
  until shot start && [ "$(paint_box "$work/start.png" | cut -d' ' -f1)" != 0 ]; do
    kill -0 "$spray" 2>/dev/null || fail "spray.exe ended at start"
    [ $SECONDS -lt $deadline ] || fail "no picture within 30 s"
    sleep 0.1
  done
  # Keys go to the window with the X server's focus: Wine gives it to the toy's window.
  deadline=$((SECONDS + 10))
  until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(toy_window)" ]; do
    [ $SECONDS -lt $deadline ] || fail "the toy's window never got the keyboard"
    sleep 0.05
  done
}
toy_window() { xdotool search --name "You can't See This!" 2>/dev/null | head -1; }
# Takes screenshot NAME until CHECK NAME holds, for 15 s at most; else fails with WHY.
until_shot() {
  local name=$1 why=$2 check=$3 deadline=$((SECONDS + 15))
  until shot "$name" && "$check" "$name"; do
    [ $SECONDS -lt $deadline ] || fail "$why"
    sleep 0.1
  done
}
framed() { ! black_around "$1"; }
full_screen_doubled() { black_around "$1" && blocks_of_two "$1"; }
alt_with() {
  xdotool keydown alt keydown "$1"
  sleep 0.2
  xdotool keyup "$1" keyup alt
}
wait_end() {
  local deadline=$((SECONDS + 15)) code=0
  while kill -0 "$spray" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "spray.exe did not end after $1"
    sleep 0.05
  done
  wait "$spray" || code=$?
  spray=""
  [ "$code" -eq 0 ] || fail "$1 ended with $code, not 0"
}
# Black outside the picture: W x H at X, Y (by default 1280 x 960 at 320, 60).
black_around() {
  local w=${2:-1280} h=${3:-960} x=${4:-320} y=${5:-60}
  [ "$(convert "$work/$1.png" -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" \
    -format '%[fx:maxima]' info:)" = 0 ]
}
# Every 2 x 2 block of the picture area is one colour.
blocks_of_two() {
  convert "$work/$1.png" -crop 1280x960+320+60 +repage "$work/$1-area.png"
  convert "$work/$1-area.png" -sample 50% -sample 200% "$work/$1-blocks.png"
  [ "$(compare -metric AE "$work/$1-area.png" "$work/$1-blocks.png" null: 2>&1)" = 0 ]
}
# The box where two pictures of the same size differ, "W H X Y" (0 0 0 0: nowhere).
differ_box() {
  convert "$1" "$2" -compose difference -composite -threshold 0 "$work/difference.png"
  paint_box "$work/difference.png"
}

# --- the options, on the console ----------------------------------------------------------------
version=$(wine "$SPRAY_EXE" --version 2>&1 | tr -d '\r') || fail "--version failed"
[[ "$version" == spray* ]] || fail "--version said: $version"
help=$(wine "$SPRAY_EXE" --help 2>&1 | tr -d '\r') || fail "--help failed"
grep -q -- '--monitor=1  .*1920 x 1080 at 0, 0' <<<"$help" || fail "--help lists no monitor: $help"
code=0
wine "$SPRAY_EXE" --scale=0 >/dev/null 2>"$work/bad" || code=$?
[ "$code" -eq 2 ] && grep -q 'scale' "$work/bad" || fail "--scale=0 ended with $code"

# --- start, keys, F12 ---------------------------------------------------------------------------
start_spray
black_around start || fail "not black around the 1280 x 960 picture at 320, 60 at start"
blocks_of_two start || fail "the start picture is not doubled in 2 x 2 blocks"
hold F12 0.15
wait_saved 1
first=$(saved_picture)
picture_of start start-picture
read -r w h x y <<<"$(paint_box "$work/start-picture.png")"
read -r sw sh sx sy <<<"$(paint_box "$first")"
# Taken before F12: the screen's paint lies inside the saved picture's, at the same place.
[ "$w" -gt 0 ] && [ "$x" -ge "$sx" ] && [ "$y" -ge "$sy" ] && [ $((x + w)) -le $((sx + sw)) ] &&
  [ $((y + h)) -le $((sy + sh)) ] ||
  fail "start paint ${w}x$h at $x, $y on the screen, ${sw}x$sh at $sx, $sy in the picture"

hold Right 0.5
hold c 0.2
hold Down 0.5
hold Left 0.3
shot painted
hold F12 0.15
wait_saved 2
second=$(saved_picture)
[ "$second" != "$first" ] || fail "the second picture took the first one's name"
# The headless device, given the keys the recording holds, makes the same file.
"$LINUX_SPRAY_PICTURE" --replay="$second" --out="$work/replayed.png" ||
  fail "the Linux spray-picture cannot replay $second"
cmp -s "$second" "$work/replayed.png" || fail "the headless device painted otherwise"
# The screen shows that picture, but for the few frames sprayed at the brush's last place
# between the screenshot and F12.
black_around painted || fail "not black around the painted picture"
picture_of painted painted-picture
convert "$second" "$work/saved.png"
read -r dw dh _ _ <<<"$(differ_box "$work/painted-picture.png" "$work/saved.png")"
[ "$dw" -le 16 ] && [ "$dh" -le 16 ] || fail "the screen differs from F12's picture in ${dw}x$dh"
read -r pw ph _ _ <<<"$(paint_box "$work/saved.png")"
[ "$pw" -gt 20 ] && [ "$ph" -gt 20 ] || fail "the arrows moved no brush: ${pw}x$ph painted"
# C stepped from the grey ramp to a coloured one (held 0.2 s: once, or twice after 0.11 s).
colours=$(convert "$work/saved.png" -format %c histogram:info:)
grep -Eqv '\( *([0-9]+), *\1, *\1\)' <<<"$colours" || fail "C did not step to another colour ramp"

# --- Alt+Enter and back -------------------------------------------------------------------------
alt_with Return
until_shot windowed "Alt+Enter showed no window with a frame" framed
# Alt alone in the window, then back to full screen: the arrows still paint (below). (Wine holds
# no program in the window menu's loop either way: that the device keeps Alt from opening it is
# not seen here.)
hold Alt_L 0.1
alt_with Return
until_shot back "the second Alt+Enter did not cover the screen again in 2 x 2 blocks" \
  full_screen_doubled

hold Right 0.5
hold F12 0.15
wait_saved 3
third=$(saved_picture)
read -r w2 _ x2 _ <<<"$(paint_box "$work/saved.png")"
convert "$third" "$work/third.png"
read -r w3 _ x3 _ <<<"$(paint_box "$work/third.png")"
[ $((x3 + w3)) -gt $((x2 + w2)) ] || fail "after Alt and Alt+Enter the arrows paint no more"

hold Escape 0.2
wait_end Escape
rm -f "$first" "$second" "$third" # from the user's Pictures folder (the prefix's)
[ -s "$work/err" ] && ! grep -qv '^spray: saved the picture' "$work/err" ||
  fail "spray.exe said more than where it saved"

# --- Alt+F4 -------------------------------------------------------------------------------------
start_spray
alt_with F4
wait_end Alt+F4

# --- --scale and --fit: where the picture goes, and the window's icon ---------------------------
start_spray --scale=1
black_around start 640 480 640 300 || fail "--scale=1 is not 640 x 480 at 640, 300"
icon=$(xprop -id "$(toy_window)" _NET_WM_ICON)
[[ "$icon" == *"Icon ("* ]] || fail "the window has no icon: $icon"
hold Escape 0.2
wait_end "Escape with --scale=1"
start_spray --fit
black_around start 1440 1080 240 0 || fail "--fit is not 1440 x 1080 at 240, 0"
read -r w h x y <<<"$(paint_box "$work/start.png")"
# The start paint is around the picture's centre, enlarged 2.25 times: 960, 540.
[ "$x" -le 960 ] && [ $((x + w)) -ge 960 ] && [ "$y" -le 540 ] && [ $((y + h)) -ge 540 ] ||
  fail "--fit's start paint is ${w}x$h at $x, $y, not around 960, 540"
hold Escape 0.2
wait_end "Escape with --fit"

# --- --window, and its close button -------------------------------------------------------------
start_spray --window
framed start || fail "--window started without a window's frame"
read -r x y w _ <<<"$(xdotool getwindowgeometry --shell "$(toy_window)" |
  awk -F= '/^X=/ { x = $2 } /^Y=/ { y = $2 } /^WIDTH=/ { w = $2 } END { print x, y, w }')"
[ -n "$x" ] || fail "no window of spray's on the X server"
# Wine draws the frame (no window manager): the close button is the caption's last, at its right.
xdotool mousemove $((x + w - 14)) $((y + 12)) click 1
wait_end "the close button"

# --- the end of the session ---------------------------------------------------------------------
start_spray
wine wineboot --end-session >/dev/null 2>&1 || fail "wineboot --end-session failed"
wait_end "the end of the session"

# --- a Linux picture replayed by spray-picture.exe ----------------------------------------------
"$LINUX_SPRAY_PICTURE" "$work/linux.png" || fail "the Linux spray-picture made no picture"
wine "$SPRAY_PICTURE_EXE" --replay="$(winepath -w "$work/linux.png")" \
  --out="$(winepath -w "$work/windows.png")" >/dev/null 2>&1 || fail "spray-picture.exe failed"
[ "$(compare -metric AE "$work/linux.png" "$work/windows.png" null: 2>&1)" = 0 ] ||
  fail "spray-picture.exe replayed the Linux picture to other pixels"
echo "ok: start picture, paint as the headless device's, F12, Alt+Enter, every way out, replay"
