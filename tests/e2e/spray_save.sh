# F12 in the program: the picture goes to the pictures folder that user-dirs.dirs names (made
# when missing), equal to the screen but for the brush's box, which sprays on; a pictures folder
# that cannot be made gives one line with the reason and the toy keeps painting; a user-dirs.dirs
# that is a FIFO, a huge file or /dev/zero is passed over for ~/Pictures.
source "$(dirname "$0")/lib.sh"

unset XDG_PICTURES_DIR XDG_CONFIG_HOME
home="$work/home"
mkdir -p "$home/.config"
cat >"$home/.config/user-dirs.dirs" <<'END'
# written by xdg-user-dirs-update
XDG_DESKTOP_DIR="$HOME/Desktop"
XDG_PICTURES_DIR="$HOME/Bilder"
END

start_xvfb 640 480
HOME="$home" launch spray "$SPRAY"
spray_pid=$launched_pid
wait_window "You can't See This!" 10
wait_focus "You can't See This!" 10
hold Right 1
hold c 0.06
sleep 0.3
xdotool key F12
wait_for_line "$work/spray.err" '^spray: ' 3
saved=$(sed -n 's/^spray: saved the picture to //p' "$work/spray.err")
[[ "$saved" =~ ^$home/Bilder/spray-[-0-9]+\.png$ ]] || fail "not saved in Bilder: $(cat "$work/spray.err")"
screenshot screen
convert "$saved" "ppm:$work/saved.ppm"
facts saved
[ "$red" -gt 0 ] && [ "$grey" -gt 500 ] || fail "the saved picture lacks the paint: $grey grey, $red red"
out=$("$SCREEN_CHECK" differ "$work/saved.ppm" "$work/screen.ppm") || fail "$out"
read -r _ x0 y0 x1 y1 <<<"$out"
[ "$x0" = none ] || { [ $((x1 - x0)) -le 8 ] && [ $((y1 - y0)) -le 8 ]; } ||
  fail "the saved picture differs from the screen beyond the brush's box: $out"
echo "ok: saved to $saved, equal to the screen but for the brush's box ($out)"
hold Escape 0.2
wait_exit "$spray_pid" 2

# save_once NAME FOLDER: the toy started with FOLDER as its pictures folder (its pid in
# spray_pid), F12 pressed once, and one line from it on $work/NAME.err.
save_once() {
  XDG_PICTURES_DIR="$2" launch "$1" "$SPRAY"
  spray_pid=$launched_pid
  wait_window "You can't See This!" 10
  wait_focus "You can't See This!" 10
  xdotool key F12
  wait_for_line "$work/$1.err" '^spray: ' 3
  [ "$(lines "$work/$1.err")" -eq 1 ] || fail "not one line: $(cat -A "$work/$1.err")"
}

# A pictures folder whose name has control characters (a newline, an escape sequence that
# retitles the terminal): the picture goes there, and the line shows them written out.
odd_folder="$work/pictures"$'\n\e]0;owned\a'
save_once spray_odd "$odd_folder"
grep -qF "spray: saved the picture to $work/pictures\n\e]0;owned\x07/spray-" "$work/spray_odd.err" ||
  fail "the folder not written out: $(cat -A "$work/spray_odd.err")"
ls "$odd_folder"/spray-*.png >/dev/null || fail "no picture in the folder"
echo "ok: $(cat "$work/spray_odd.err")"
hold Escape 0.2
wait_exit "$spray_pid" 2

# A pictures folder below a regular file cannot be made, not even by root.
echo "a file" >"$work/plain"
save_once spray2 "$work/plain/pictures"
has_line "$work/spray2.err" "^spray: cannot save the picture: .*$work/plain/pictures.*: Not a directory\$" ||
  fail "not the reason: $(cat "$work/spray2.err")"
screenshot before
hold Right 0.5
sleep 0.1
screenshot after
facts before
read -r _ _ before_x1 _ <<<"$paint_box"
facts after
read -r _ _ after_x1 _ <<<"$paint_box"
[ "$after_x1" -gt $((before_x1 + 10)) ] || fail "no painting after the failed save: $before_x1 -> $after_x1"
kill -0 "$spray_pid" 2>/dev/null || fail "spray ended"
echo "ok: $(cat "$work/spray2.err"); the paint went on to column $after_x1"
hold Escape 0.2
wait_exit "$spray_pid" 2

# user-dirs.dirs that is no small plain file counts as missing: F12 saves to ~/Pictures at once,
# and the toy still answers Escape (a FIFO without a writer would hold it for good, /dev/zero
# would be read until memory ran out).
odd="$work/odd"
mkdir -p "$odd/.config"
user_dirs="$odd/.config/user-dirs.dirs"
(unset XDG_PICTURES_DIR && HOME="$odd" exec "$SPRAY") >"$work/odd.out" 2>"$work/odd.err" &
spray_pid=$!
started+=("$spray_pid")
wait_window "You can't See This!" 10
wait_focus "You can't See This!" 10
saves=0
for kind in fifo huge zero; do
  rm -f "$user_dirs"
  case $kind in
    fifo) mkfifo "$user_dirs" ;;
    huge) printf 'XDG_PICTURES_DIR="$HOME/Bilder"\n' >"$user_dirs" && truncate -s 1G "$user_dirs" ;;
    zero) ln -s /dev/zero "$user_dirs" ;;
  esac
  xdotool key F12
  saves=$((saves + 1))
  wait_for_line "$work/odd.err" '^spray: ' 3 $((saves - 1))
  has_line "$work/odd.err" "^spray: saved the picture to $odd/Pictures/spray-[-0-9]+\\.png\$" \
    $((saves - 1)) || fail "user-dirs.dirs as $kind: $(tail -n1 "$work/odd.err")"
done
[ ! -e "$odd/Bilder" ] || fail "the huge user-dirs.dirs was read"
hold Escape 0.2
wait_exit "$spray_pid" 2
[ "$exit_status" -eq 0 ] || fail "ended with $exit_status after the odd user-dirs.dirs"
echo "ok: user-dirs.dirs as a FIFO, a 1 GB file and a link to /dev/zero: each F12 saved to" \
  "$odd/Pictures, and Escape ended the toy"
