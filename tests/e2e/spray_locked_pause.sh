# The primary surface is the screen: what a frame paints is on the screen while the frame pauses
# with the surface still locked, before its unlock (a 640 x 480 screen: picture pixels 1:1).
source "$(dirname "$0")/lib.sh"

start_xvfb 640 480
launch pause "$LOCKED_PAUSE" 3000
wait_for_line "$work/pause.out" '^locked$' 10
sleep 0.5
screenshot paused
has_line "$work/pause.out" '^unlocked$' && fail "the frame was unlocked before the screenshot"
facts paused
[ "$paint_box" = "100 100 200 200" ] || fail "the locked frame's box is not on the screen: $paint_box"
[ "$grey" -eq 10000 ] || fail "not the whole box in grey: grey=$grey other=$other"
wait_for_line "$work/pause.out" '^unlocked$' 10
wait_exit "$launched_pid" 10
[ "$exit_status" -eq 0 ] || fail "locked_pause ended with $exit_status"
echo "ok: the box is on the screen during the locked pause"
