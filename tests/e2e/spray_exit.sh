# Every way out ends the program with 0 within a second and leaves no window behind: Escape,
# SIGTERM, SIGINT (as from a terminal's Ctrl+C), SIGHUP (the terminal closed), SIGQUIT
# (Ctrl+\) and Alt+F4, without a window manager (Alt+F4
# reaches the program as keys) and with openbox (whose Alt+F4 is the window manager's close).
source "$(dirname "$0")/lib.sh"

for wm in none openbox; do
  for way in Escape TERM INT HUP QUIT alt+F4; do
    start_xvfb 640 480
    [ "$wm" = openbox ] && start_openbox
    # A background job of a script starts with SIGINT and SIGQUIT ignored; a terminal's Ctrl+C
    # and Ctrl+\ do not.
    launch spray env --default-signal=INT,QUIT "$SPRAY"
    spray_pid=$launched_pid
    wait_window "You can't See This!" 10
    wait_focus "You can't See This!" 10
    case $way in
      Escape) xdotool keydown Escape ;;
      alt+F4) xdotool keydown alt keydown F4 ;;
      *) kill -"$way" "$spray_pid" ;;
    esac
    wait_exit "$spray_pid" 1
    xdotool keyup F4 keyup alt keyup Escape
    [ "$exit_status" -eq 0 ] || fail "$wm, $way: spray ended with $exit_status"
    sleep 0.1  # a window manager's frame goes after the window
    xdotool search --name "You can't See This!" >/dev/null &&
      fail "$wm, $way: the window is still there"
    stop_openbox
    stop_xvfb
    echo "ok: $wm, $way ends spray with 0"
  done
done
