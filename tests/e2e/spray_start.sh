# Just after start the spray program's screen holds only black and grey-ramp colours, all inside
# the 8 x 8 box around the centre of the picture, enlarged 2 x 2 on a 1920 x 1080 screen.
source "$(dirname "$0")/lib.sh"

spray_start 1920 1080
sleep 0.5
screenshot start
facts start
# Picture columns 316 to 323 and rows 236 to 243, each pixel 2 x 2 from 320, 60.
read -r x0 y0 x1 y1 <<<"$paint_box"
[ "$paint_box" != none ] || fail "nothing is painted"
[ "$x0" -ge 952 ] && [ "$y0" -ge 532 ] && [ "$x1" -le 968 ] && [ "$y1" -le 548 ] ||
  fail "paint outside the box around the centre: $paint_box"
[ "$grey" -gt 0 ] && [ $((red + green + blue + other)) -eq 0 ] ||
  fail "colours other than grey: grey=$grey red=$red green=$green blue=$blue other=$other"
echo "ok: $grey grey pixels in $paint_box"
