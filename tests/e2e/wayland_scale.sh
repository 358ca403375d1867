# At a scaled output the picture is laid out in device pixels. At scale 2, on 1920 x 1080 device
# pixels it is enlarged 2 x 2 (1280 x 960 at 320, 60), on 2560 x 1440 3 x 3 (1920 x 1440 at 320,
# 0), where a picture laid out in the output's logical pixels would be 2 x 2 blocks of the
# compositor's. Started at scale 1.5 on 1920 x 1080 it is again uniform 2 x 2 blocks, where
# logical pixels would make them alternately 1 and 2 device pixels wide.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sway_lib.sh"

spray_on_sway 1920 1080 2
sleep 0.3
press Down 0.5 # paint over a taller stretch, so the blocks are checked on many rows
press Left 0.5
sleep 0.2
wayland_screenshot scale2
"$SCREEN_CHECK" blocks "$work/scale2.ppm" 320 60 1280 960 2 ||
  fail "1920 x 1080 at scale 2: not 2 x 2 blocks in 1280 x 960 at 320, 60 with black around"
facts scale2
[ "$paint_box" != none ] || fail "1920 x 1080 at scale 2: nothing is painted"
echo "ok: 1920 x 1080 at scale 2: 2 x 2 blocks, paint at $paint_box"

swaymsg output HEADLESS-1 resolution 2560x1440 scale 2 >/dev/null
sleep 0.5
wayland_screenshot scale2-large
"$SCREEN_CHECK" blocks "$work/scale2-large.ppm" 320 0 1920 1440 3 ||
  fail "2560 x 1440 at scale 2: not 3 x 3 blocks in 1920 x 1440 at 320, 0 with black around"
facts scale2-large
[ "$paint_box" != none ] || fail "2560 x 1440 at scale 2: nothing is painted"
echo "ok: 2560 x 1440 at scale 2: 3 x 3 blocks, paint at $paint_box"

press Escape 0.3
wait_exit "$spray_pid" 2
swaymsg output HEADLESS-1 resolution 1920x1080 scale 1.5 >/dev/null
launch spray-1.5 "$SPRAY"
spray_pid=$launched_pid
wait_wayland_window "$spray_pid" 10
sleep 0.3
press Down 0.5
sleep 0.2
wayland_screenshot scale1.5
"$SCREEN_CHECK" blocks "$work/scale1.5.ppm" 320 60 1280 960 2 ||
  fail "1920 x 1080 at scale 1.5: not 2 x 2 blocks in 1280 x 960 at 320, 60 with black around"
facts scale1.5
[ "$paint_box" != none ] || fail "1920 x 1080 at scale 1.5: nothing is painted"
echo "ok: 1920 x 1080 at scale 1.5: 2 x 2 blocks, paint at $paint_box"
