#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test spray. Only packages that
# are missing are installed, so running it again is quick and changes nothing.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  libpng-dev zlib1g-dev libgif-dev libx11-dev libxext-dev libxrandr-dev libdecor-0-dev
  libwayland-dev libxkbcommon-dev sway grim wtype
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-apps x11-utils imagemagick openbox strace libxtst-dev
  desktop-file-utils dpkg-dev file groff-base pngcheck
  lintian appstream
  # The desktops the end-to-end tests run: GNOME's mutter (keys and screenshots through its
  # remote-desktop and screen-cast D-Bus API, frames over PipeWire), KDE's KWin (keys through its
  # fake-input protocol), metacity, weston; the X11 window managers xfwm4, i3 and kwin_x11 (with
  # KDE's own window frames, which KWin draws none without).
  mutter pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-plugins-base
  gir1.2-gstreamer-1.0 gir1.2-gst-plugins-base-1.0 python3-dbus python3-gi
  kwin-wayland plasma-wayland-protocols wayland-protocols metacity weston
  xfwm4 i3-wm kwin-x11 kwin-style-breeze
  # An X server with two real RandR outputs (Xorg's dummy video driver), set up with xrandr.
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
)
# --web: the browser build (scripts/web.sh) and its tests in headless Chromium and Firefox ESR
# (tests/web).
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten chromium firefox-esr)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another apt or dpkg run (an update, an unrelated install) may hold the package locks: wait for
# it, up to ten minutes, instead of failing at once.
lock_wait=(-o DPkg::Lock::Timeout=600)
"${sudo[@]}" apt-get "${lock_wait[@]}" update -qq
"${sudo[@]}" apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
