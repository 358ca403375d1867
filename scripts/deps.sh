#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks for the named package sets (scripts/packages/):
#
#   scripts/deps.sh run           building and running spray and spray-picture (scripts/run.sh)
#   scripts/deps.sh run web       and the web page (scripts/web.sh): emscripten and node
#   scripts/deps.sh run web test  and everything the tests need (scripts/test.sh)
#   scripts/deps.sh --list SET    the set's packages, one a line; nothing is installed
#
# Only packages that are missing are installed, so running it again is quick and changes nothing.
# Before it installs, it says how many packages that is, with what they pull in, and how much apt
# downloads and puts on the disk (apt's own figures).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# set_packages SET: the set's packages, one a line, comments and blank lines left out.
set_packages() {
  sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$here/packages/$1.txt"
}

if [ "${1:-}" = "--list" ]; then
  [ $# -eq 2 ] || { echo "usage: deps.sh --list SET" >&2; exit 2; }
  listing=1
  shift
fi
[ $# -gt 0 ] || set -- run

for set in "$@"; do
  [ -f "$here/packages/$set.txt" ] ||
    { echo "deps.sh: no package set '$set' (scripts/packages/*.txt)" >&2; exit 2; }
done
if [ "${listing:-}" = 1 ]; then set_packages "$1"; exit 0; fi
packages=()
for set in "$@"; do
  mapfile -t -O "${#packages[@]}" packages < <(set_packages "$set")
  if [ "$set" = web ]; then # the page's build and its tests run on any node there is
    command -v node >/dev/null || packages+=(nodejs)
    command -v npm >/dev/null || packages+=(npm)
  fi
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another apt or dpkg run (an update, an unrelated install) may hold the package locks: wait for
# it, up to ten minutes, instead of failing at once.
apt=("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600)
"${apt[@]}" update -qq

# apt's own figures, from a run that installs nothing (--assume-no answers its question).
plan=$(LC_ALL=C "${apt[@]}" install --assume-no --no-install-recommends "${missing[@]}" 2>&1 || true)
total=$(sed -n 's/.* \([0-9]*\) newly installed.*/\1/p' <<<"$plan")
download=$(sed -n 's/^Need to get \([^ ]* [^ ]*\) of archives.*/\1/p' <<<"$plan")
disk=$(sed -n 's/^After this operation, \([^ ]* [^ ]*\) of additional.*/\1/p' <<<"$plan")
echo "Installing for '$*' ${#missing[@]} missing package(s): ${missing[*]}"
echo "With what they need: ${total:-?} packages, ${download:-?} to download, ${disk:-?} on the disk."
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
