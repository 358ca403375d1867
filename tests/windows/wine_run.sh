#!/usr/bin/env bash
# How ctest runs a Windows test program (the CMAKE_CROSSCOMPILING_EMULATOR that scripts/windows.sh
# gives a Windows build): the command as given (env ... wine PROGRAM ...), and once again when
# Wine itself, not the program, broke the run.
#
# Two such breaks are known, both outside the program and both rare:
#   - "failed to map the shared user data": Debian's Wine has no preloader to reserve its fixed
#     addresses before anything else is mapped, and about one start in 7000 finds that place
#     taken by randomised mappings; the process ends before the program runs. windows.sh runs the
#     suite with the address space not randomised (setarch -R), which ends this where the system
#     allows it; elsewhere the run is run again.
#   - "Inconsistency detected by ld.so": glibc's loader stopping a Wine process as it exits, about
#     one exit in 14000, after the program has run.
# Any other failure is the program's, and stands.
set -u
err=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -f "$err"' EXIT
for attempt in 1 2; do
  "$@" 2>"$err"
  code=$?
  cat "$err" >&2
  [ "$code" -ne 0 ] && [ "$attempt" -eq 1 ] || exit "$code"
  broke=$(grep -m1 -e 'failed to map the shared user data' -e 'Inconsistency detected by ld.so' \
    "$err") || exit "$code"
  echo "wine_run.sh: Wine broke the run (${broke}); running it once more" >&2
done
