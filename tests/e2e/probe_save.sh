# F12 saves the picture as shown: a 640 x 480 PNG of the palette's colours, equal pixel for pixel
# to the probe picture, in XDG_PICTURES_DIR (made when missing), named by the time. Names already
# taken are left alone and the next free one is used, and two F12 in a row make two files.
source "$(dirname "$0")/lib.sh"

folder="$work/pictures/new"  # neither folder exists yet
start_xvfb 640 480
XDG_PICTURES_DIR="$folder" launch probe "$PROBE" 30
wait_for_line "$work/probe.out" '^ready$' 10
wait_focus "device probe" 10

# saved_file AFTER: waits for the next "saved" line on the probe's stderr after its first AFTER
# lines; sets saved to the path it names.
saved_file() {
  wait_for_line "$work/probe.err" '^spray: (saved|cannot)' 3 "$1"
  saved=$(awk -v after="$1" 'NR > after' "$work/probe.err" | sed -n 's/^spray: saved the picture to //p')
  [ -n "$saved" ] || fail "no picture saved: $(awk -v after="$1" 'NR > after' "$work/probe.err")"
}

# is_the_picture FILE: the PNG holds the probe picture exactly.
is_the_picture() {
  convert "$1" "ppm:$work/saved.ppm"
  "$SCREEN_CHECK" picture "$work/saved.ppm" 0 0 640 480 >/dev/null ||
    fail "$1: $("$SCREEN_CHECK" picture "$work/saved.ppm" 0 0 640 480)"
}

xdotool key F12
saved_file 0
[[ "$saved" =~ ^$folder/spray-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}\.png$ ]] || fail "saved as $saved"
is_the_picture "$saved"
[ "$(identify -format '%w %h %m' "$saved")" = "640 480 PNG" ] || fail "not a 640 x 480 PNG"
echo "ok: F12 saved the picture exactly, to $saved"

# The names of the next few seconds are taken by files that must stay as they are.
now=$(date +%s)
for t in $(seq "$now" $((now + 4))); do
  echo "not a picture" >"$folder/$(date -d "@$t" +spray-%Y-%m-%d-%H%M%S).png"
done
before=$(lines "$work/probe.err")
xdotool key F12
saved_file "$before"
[[ "$saved" =~ -[23]\.png$ ]] || fail "a taken name was not passed over: $saved"
is_the_picture "$saved"
for t in $(seq "$now" $((now + 4))); do
  [ "$(cat "$folder/$(date -d "@$t" +spray-%Y-%m-%d-%H%M%S).png")" = "not a picture" ] ||
    fail "a file that was there is changed"
done
echo "ok: a taken name is passed over, to $saved"

# Two F12 at once: two new files, both the picture.
rm -f "$folder"/*
before=$(lines "$work/probe.err")
xdotool key F12 key F12
wait_for_line "$work/probe.err" '^spray: ' 3 $((before + 1))
[ "$(grep -c '^spray: saved the picture to ' "$work/probe.err")" -eq 4 ] ||
  fail "not two more pictures: $(cat "$work/probe.err")"
files=("$folder"/*.png)
[ "${#files[@]}" -eq 2 ] || fail "${#files[@]} files in the folder: ${files[*]}"
for f in "${files[@]}"; do is_the_picture "$f"; done
echo "ok: two F12 make two files: ${files[*]##*/}"
