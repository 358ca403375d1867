# While the brush sprays on Wayland, each frame tells the compositor of the brush's box alone:
# SDL's own frame callback, which damages the whole window, never adds its damage to the device's
# commits (sway would repaint the whole output every frame). Read from the program's protocol log
# over about 40 frames of Right held, at 1920 x 1080: no frame damages the whole window, nor the
# whole of the picture's buffers. And the window has one sub-surface, the picture's, made once:
# the black bars are the window's own surface, a few pixels stretched (what the two surfaces
# cost the compositor each frame, bench/wayland_measure weighs against a one-surface client's).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sway_lib.sh"
# Natively on Wayland leaks are told apart only with whole stacks (wayland_exit.sh looks for them).
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"

start_sway 1920 1080
keyboard_attached
WAYLAND_DEBUG=client launch spray "$SPRAY"
spray_pid=$launched_pid
wait_wayland_window "$spray_pid" 10
# Once sway shows the start picture, the first frames, which send the whole picture, are over (a
# fixed half second was not always enough on a loaded machine).
until_picture_alone wayland_screenshot "$spray_pid"
sleep 0.2
log_start=$(wc -l <"$work/spray.err")
press Right 0.6
sleep 0.2
press Escape 0.3
wait_exit "$spray_pid" 5
[ "$exit_status" -eq 0 ] || fail "Escape: spray ended with $exit_status"

# The picture's buffers: the largest made (the backdrop's is a few pixels).
read -r buffer_w buffer_h < <(grep -oE 'create_buffer\(new id wl_buffer@[0-9]+, 0, [0-9]+, [0-9]+' \
  "$work/spray.err" | awk -F', ' '$3 * $4 > w * h { w = $3; h = $4 } END { print w + 0, h + 0 }')
whole_damage="wl_surface@[0-9]*\\.damage(_buffer)?\\(0, 0, (1920, 1080|$buffer_w, $buffer_h|2147483647, 2147483647)\\)"
tail -n +"$log_start" "$work/spray.err" >"$work/frames.log"
commits=$(grep -c 'wl_surface@[0-9]*\.attach(wl_buffer' "$work/frames.log" || true)
whole=$(grep -cE "$whole_damage" "$work/frames.log" || true)
[ "$commits" -ge 20 ] || fail "only $commits frames sent while Right was held"
# Which frames (counted from the first while Right was held), and what came just before each.
if [ "$whole" -ne 0 ]; then
  whole=$whole_damage awk '/wl_surface@[0-9]*\.attach\(wl_buffer/ { frame++ }
    $0 ~ ENVIRON["whole"] {
      print "frame " frame ":"; for (i = NR - 6; i < NR; i++) if (i > 0) print line[i % 8] }
    { line[NR % 8] = $0 }' "$work/frames.log" >&2
  fail "$whole of $commits frames damaged the whole window"
fi
echo "ok: $commits frames sent while spraying, none damaging the whole window"
echo "ok: the picture's buffers are $buffer_w x $buffer_h"
subsurfaces=$(grep -c 'get_subsurface(' "$work/spray.err" || true)
[ "$subsurfaces" -eq 1 ] || fail "the program made $subsurfaces sub-surface(s) of its window, not 1"
echo "ok: the picture has one surface of its own"
