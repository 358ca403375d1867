# On a 1920 x 1080 screen the picture is 1280 x 960 at 320, 60, each picture pixel a 2 x 2 block,
# black outside.
source "$(dirname "$0")/lib.sh"

spray_start 1920 1080
hold Down 0.5 # paint over a taller stretch, so the blocks are checked on many rows
hold Left 0.5
sleep 0.1
screenshot full-hd
"$SCREEN_CHECK" blocks "$work/full-hd.ppm" 320 60 1280 960 2 ||
  fail "not 2 x 2 blocks in 1280 x 960 at 320, 60 with black around"
facts full-hd
read -r x0 y0 x1 y1 <<<"$paint_box"
# Picture pixels start on even offsets from the corner, and the paint went down and left.
[ $(((x0 - 320) % 2)) -eq 0 ] && [ $(((y0 - 60) % 2)) -eq 0 ] || fail "blocks off the grid: $paint_box"
[ "$y1" -gt 580 ] && [ "$x0" -lt 920 ] || fail "the paint did not follow the keys: $paint_box"
echo "ok: 2 x 2 blocks, paint at $paint_box"
