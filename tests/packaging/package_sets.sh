#!/usr/bin/env bash
# The package sets of scripts/deps.sh stay apart: what building and running needs (run) and what
# the web page needs (web) name no package that only the tests need (test), so a user who only
# runs the toy gets no desktops, browsers or test libraries; and no set names a package twice.
set -euo pipefail
deps="$(dirname "$0")/../../scripts/deps.sh"
list() { bash "$deps" --list "$1"; }
status=0
for set in run web test; do
  [ -n "$(list "$set")" ] || { echo "FAIL: the set '$set' is empty"; status=1; }
  twice=$(list "$set" | sort | uniq -d)
  [ -z "$twice" ] || { echo "FAIL: the set '$set' names twice: $twice"; status=1; }
done
for set in run web; do
  both=$(comm -12 <(list "$set" | sort -u) <(list test | sort -u))
  [ -z "$both" ] || { echo "FAIL: the set '$set' names packages of the test set: $both"; status=1; }
done
[ "$status" -ne 0 ] || echo "ok: run $(list run | wc -l), web $(list web | wc -l), test $(list test | wc -l) packages, apart"
exit "$status"
