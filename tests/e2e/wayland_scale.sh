# At output scale 2 the picture is laid out in device pixels: on 1920 x 1080 device pixels it is
# enlarged 2 x 2 (1280 x 960 at 320, 60), on 2560 x 1440 3 x 3 (1920 x 1440 at 320, 0), where a
# picture laid out in the output's logical pixels would be 2 x 2 blocks of the compositor's.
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
