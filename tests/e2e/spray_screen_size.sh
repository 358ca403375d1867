# With no window manager, a change of the screen's size (RandR, as a display settings tool
# makes it) is followed: the window takes the new size and the picture is laid out again,
# centred at the largest whole factor, the paint kept.
source "$(dirname "$0")/lib.sh"

# laid_out NAME X Y W H F: the screenshot shows the picture at factor F in the W x H rectangle at
# X, Y (black around it, uniform F x F blocks) and the paint in it; sets paint_box.
laid_out() {
  out=$("$SCREEN_CHECK" blocks "$work/$1.ppm" "$2" "$3" "$4" "$5" "$6") || fail "$1: $out"
  facts "$1" "$2" "$3" $(($2 + $4)) $(($3 + $5))
  [ "$paint_box" != none ] || fail "$1: no paint in the picture"
}

# resize W H NAME: the screen made W x H by a tool that stays until the script ends.
resize() {
  launch "$3" "$SCREEN_SIZE" "$1" "$2"
  wait_for_line "$work/$3.out" "^size $1 $2\$" 5
  sleep 0.5 # the program's next frames
}

spray_start 1920 1080
hold Right 0.3
sleep 0.2
screenshot start
laid_out start 320 60 1280 960 2
start_paint=$paint_box

resize 1280 720 smaller
screenshot smaller
laid_out smaller 320 120 640 480 1
read -r x0 y0 x1 y1 <<<"$paint_box"
read -r s0 t0 s1 t1 <<<"$start_paint"
# The same paint, at half the size: the start's box in picture pixels, give or take the frames
# sprayed in between (the brush stands still).
dx=$(((s0 - 320) / 2 - (x0 - 320)))
dy=$(((t0 - 60) / 2 - (y0 - 120)))
[ "${dx#-}" -le 8 ] && [ "${dy#-}" -le 8 ] ||
  fail "smaller: the paint moved: $start_paint at factor 2, $paint_box at factor 1"
echo "ok: 1920 x 1080 to 1280 x 720: the picture at factor 1, centred, paint at $paint_box"

resize 1920 1080 larger
screenshot larger
laid_out larger 320 60 1280 960 2
echo "ok: back to 1920 x 1080: the picture at factor 2, centred, paint at $paint_box"

kill -0 "$spray_pid" 2>/dev/null || fail "spray ended"
hold Escape 0.2
wait_exit "$spray_pid" 3
[ "$exit_status" -eq 0 ] || fail "ended with $exit_status"
