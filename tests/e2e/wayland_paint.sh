# On Wayland, Right held moves the brush right, spraying grey; C pressed once steps to red.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sway_lib.sh"

spray_on_sway 640 480
sleep 0.3
press Right 1 # about 70 frames: the brush goes some 70 pixels right of 320
sleep 0.1
# Longer than a frame, shorter than the 114 ms of a frame with C down: seen exactly once.
press c 0.1
sleep 0.4
wayland_screenshot painted
facts painted 0 0 640 480
[ $((green + blue + other)) -eq 0 ] || fail "colours off the grey and red ramps: $green $blue $other"
facts painted 340 0 640 480 # right of the start box
[ "$grey" -gt 0 ] || fail "no grey paint right of the start"
[ "$red" -gt 0 ] || fail "no red paint right of the start"
read -r x0 _ x1 _ <<<"$paint_box"
[ "$x1" -gt 370 ] || fail "the paint reaches only to column $x1"
echo "ok: grey and red paint from the start to column $x1"
