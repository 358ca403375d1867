# F12 interrupted at the worst moments: SIGKILL, SIGHUP or SIGQUIT delivered (by strace's
# injection) as the picture is flushed to the disk (fsync) or given its name (linkat). The
# folder then holds either nothing or one whole picture, never a hidden temporary file; SIGHUP
# and SIGQUIT let the save finish and end the toy with 0.
source "$(dirname "$0")/lib.sh"

start_xvfb 640 480
run=0
for call in fsync linkat; do
  for signal in KILL HUP QUIT; do
    run=$((run + 1))
    folder="$work/pictures$run"
    mkdir -p "$folder"
    # The main thread only, which saves; the first of each call is the picture's. LeakSanitizer
    # cannot run under ptrace; the other tests look for leaks.
    XDG_PICTURES_DIR="$folder" launch "save$run" env --default-signal=INT,QUIT \
      ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
      strace -o /dev/null -e trace=fsync,linkat \
      -e "inject=$call:signal=SIG$signal:when=1" "$SPRAY"
    spray_pid=$launched_pid
    wait_window "You can't See This!" 10
    wait_focus "You can't See This!" 10
    hold Right 0.3
    xdotool key F12
    wait_exit "$spray_pid" 5
    what="SIG$signal at $call"
    files=$(ls -A "$folder")
    if [ "$signal" = KILL ]; then
      [ "$exit_status" -eq $((128 + 9)) ] || fail "$what: ended with $exit_status"
      [ -z "$files" ] || [[ "$files" =~ ^spray-[-0-9]+\.png$ ]] ||
        fail "$what: the folder holds: $files"
    else
      [ "$exit_status" -eq 0 ] || fail "$what: ended with $exit_status"
      has_line "$work/save$run.err" "^spray: saved the picture to $folder/spray-" ||
        fail "$what: no save: $(cat "$work/save$run.err")"
      [[ "$files" =~ ^spray-[-0-9]+\.png$ ]] || fail "$what: the folder holds: $files"
    fi
    if [ -n "$files" ]; then
      size=$(identify -format '%w x %h' "$folder/$files") || fail "$what: $files is no PNG"
      [ "$size" = "640 x 480" ] || fail "$what: $files is $size"
      convert "$folder/$files" "ppm:$work/saved$run.ppm" || fail "$what: $files cannot be read"
      facts "saved$run"
      [ "$grey" -gt 100 ] || fail "$what: $files lacks the paint"
    fi
    echo "ok: $what: ended with $exit_status, the folder holds '${files}'"
  done
done
