# On a 1920 x 1080 Wayland output, just after start, the screen holds only black and grey-ramp
# colours inside the 8 x 8 box around the centre of the picture, enlarged 2 x 2. With an X server
# named as well (DISPLAY), the program chooses the Wayland compositor; SDL_VIDEODRIVER=x11 chooses
# the X server.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sway_lib.sh"

start_xvfb 640 480
x_display=$DISPLAY
start_sway 1920 1080
keyboard_attached
export DISPLAY=$x_display
launch spray "$SPRAY"
spray_pid=$launched_pid
wait_wayland_window "$spray_pid" 10
sleep 0.5
wayland_screenshot start
check_start_picture start
"$SCREEN_CHECK" blocks "$work/start.ppm" 320 60 1280 960 2 ||
  fail "not 2 x 2 blocks in 1280 x 960 at 320, 60 with black around"
echo "ok: $grey grey pixels in $paint_box, on Wayland with DISPLAY=$DISPLAY set too"

first_pid=$spray_pid
press Escape 0.3
wait_exit "$first_pid" 2
SDL_VIDEODRIVER=x11 launch spray-x11 "$SPRAY"
wait_window "You can't See This!" 10
echo "ok: SDL_VIDEODRIVER=x11 puts it on the X server"
