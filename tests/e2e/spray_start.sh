# Just after start the spray program's screen holds only black and grey-ramp colours, all inside
# the 8 x 8 box around the centre of the picture, enlarged 2 x 2 on a 1920 x 1080 screen.
source "$(dirname "$0")/lib.sh"

spray_start 1920 1080
until_shows start check_start_picture
echo "ok: $grey grey pixels in $paint_box"
