#!/usr/bin/env bash
# The program that ships carries no test machinery: no call trace, no refusals on request, no
# switch that leaves a surface behind, nothing of the headless device. Those live with the
# headless device; the core has only the call hook, which the program leaves empty.
# Usage: lean_program.sh PROGRAM
set -euo pipefail
program=$1
symbols=$(nm -C --defined-only "$program")
[ -n "$symbols" ] || { echo "no symbols in $program: cannot check it" >&2; exit 1; }
# A name that starts one of these words, e.g. platform::trace::Enable or InjectedFailure (but not
# std::..._M_default_append).
found=$(grep -Ei '(^|[^a-z])(trace|faults?|inject|leavesurface|countlive|livedirectdraw|headless|calllog|refusals?)' \
  <<<"$symbols" || true)
if [ -n "$found" ]; then
  echo "$program carries test machinery:" >&2
  echo "$found" >&2
  exit 1
fi
echo "$program: no test machinery"
