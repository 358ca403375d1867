# Right held moves the brush right, spraying grey; C tapped once steps to the red ramp.
source "$(dirname "$0")/lib.sh"

spray_start 640 480
hold Right 1 # about 70 frames: the brush goes some 70 pixels right of 320
sleep 0.1    # a pause between the keys, so that C comes in frames of its own
# Longer than a frame, shorter than the 114 ms of a frame with C down: seen exactly once.
hold c 0.06
until_shows painted check_painted_right
echo "ok: grey and red paint from the start to column $x1"
