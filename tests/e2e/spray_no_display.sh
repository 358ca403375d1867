# Without a display to open the spray program ends with 1 and one line saying why.
source "$(dirname "$0")/lib.sh"

for display in "" "$(unused_display)"; do
  status=0
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" timeout 10 "$SPRAY" \
    >"$work/none.out" 2>"$work/none.err" || status=$?
  [ "$status" -eq 1 ] || fail "display '$display': spray ended with $status"
  [ "$(wc -l <"$work/none.err")" -eq 1 ] || fail "display '$display': not one line: $(cat "$work/none.err")"
  grep -qi 'display' "$work/none.err" || fail "display '$display': no reason: $(cat "$work/none.err")"
  echo "ok: display '$display': $(cat "$work/none.err")"
done
