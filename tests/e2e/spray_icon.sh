# The program's window carries the toy's own icon, pixel for pixel the packaged one, in the
# property window managers and task bars read it from (_NET_WM_ICON: width, height, then one
# ARGB value per pixel, row by row).
source "$(dirname "$0")/lib.sh"

icon="$(dirname "$0")/../../packaging/icons/spray.png"
convert "$icon" -depth 8 RGBA:- | od -An -v -tu1 -w4 |
  awk 'BEGIN { print 128; print 128 } { printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }' \
    >"$work/icon.want"

spray_start 640 480
window=$(xdotool search --name "You can't See This!")
xprop -id "$window" -notype 32c _NET_WM_ICON >"$work/icon.prop" || fail "xprop failed"
sed 's/^[^=]*= *//' "$work/icon.prop" | tr ',' '\n' | tr -d ' ' | sed '/^$/d' >"$work/icon.got"
[ "$(head -n2 "$work/icon.got" | tr '\n' ' ')" = "128 128 " ] ||
  fail "the window's icon is not 128 x 128: $(head -c 200 "$work/icon.prop")"
cmp -s "$work/icon.want" "$work/icon.got" ||
  fail "the window's icon differs from packaging/icons/spray.png"
xdotool keydown Escape
wait_exit "$spray_pid" 3
[ "$exit_status" -eq 0 ] || fail "spray ended with $exit_status"
echo "ok: the window shows the packaged icon"
