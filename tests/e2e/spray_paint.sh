# Right held moves the brush right, spraying grey; C tapped once steps to the red ramp.
source "$(dirname "$0")/lib.sh"

spray_start 640 480
sleep 0.4    # until the window has the keyboard focus
hold Right 1 # about 70 frames: the brush goes some 70 pixels right of 320
sleep 0.1
# Longer than a frame, shorter than the 114 ms of a frame with C down: seen exactly once.
hold c 0.06
sleep 0.4
screenshot painted
facts painted 0 0 640 480
[ $((green + blue + other)) -eq 0 ] || fail "colours off the grey and red ramps: $green $blue $other"
facts painted 340 0 640 480  # right of the start box
[ "$grey" -gt 0 ] || fail "no grey paint right of the start"
[ "$red" -gt 0 ] || fail "no red paint right of the start"
read -r x0 _ x1 _ <<<"$paint_box"
[ "$x1" -gt 370 ] || fail "the paint reaches only to column $x1"
echo "ok: grey and red paint from the start to column $x1"
