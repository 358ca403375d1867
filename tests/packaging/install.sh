# The installed tree and the Debian package: `cmake --install` puts the program (in games/), the
# desktop entry, the icon, the AppStream metainfo, the gzipped manual page and the copyright and
# changelog where a desktop finds them; `cpack -G DEB` makes a package that declares its
# dependencies and that lintian and appstreamcli find no fault with (no error, no warning), and
# the program starts from the package's files and ends with 0.
source "$(dirname "$0")/../e2e/lib.sh"

prefix="$work/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" >"$work/install.out" 2>&1 ||
  fail "cmake --install: $(cat "$work/install.out")"
metainfo=share/metainfo/invalid.spray.spray.metainfo.xml
for file in games/spray games/spray-picture share/applications/spray.desktop \
  share/icons/hicolor/128x128/apps/spray.png share/man/man6/spray.6.gz \
  share/man/man6/spray-picture.6.gz "$metainfo" \
  share/doc/spray/copyright share/doc/spray/changelog.gz; do
  [ -s "$prefix/$file" ] || fail "the installed tree lacks $file"
done
for program in spray spray-picture; do
  [ -x "$prefix/games/$program" ] || fail "games/$program is not executable"
  warnings=$(zcat "$prefix/share/man/man6/$program.6.gz" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "the manual page of $program has faults: $warnings"
done
desktop-file-validate "$prefix/share/applications/spray.desktop" ||
  fail "the desktop entry is not valid"
identify "$prefix/share/icons/hicolor/128x128/apps/spray.png" | grep -q ' PNG 128x128 ' ||
  fail "the icon is not a 128 x 128 PNG"
appstreamcli validate --no-net "$prefix/$metainfo" >"$work/appstream.out" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/appstream.out")"
! grep -E '^[EW]: ' "$work/appstream.out" || fail "appstreamcli validate found faults"
echo "ok: the installed tree"

(cd "$work" && cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$work/package") \
  >"$work/cpack.out" 2>&1 || fail "cpack: $(cat "$work/cpack.out")"
deb=$(ls "$work"/package/spray_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "cpack made no package: $(cat "$work/cpack.out")"
depends=$(dpkg-deb -f "$deb" Depends)
# The device is a native X11 and Wayland client: the libraries it speaks them through, no SDL.
grep -q 'libsdl2' <<<"$depends" && fail "the package depends on SDL2: '$depends'"
for library in libx11 libwayland-client libdecor; do
  grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: '$depends'"
done
grep -q 'libc6' <<<"$depends" || fail "the package does not depend on libc6: '$depends'"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q 'libdecor-0-plugin-1-cairo' <<<"$recommends" ||
  fail "the package does not recommend libdecor's cairo plugin (GNOME's title bar): '$recommends'"
root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/games/spray usr/games/spray-picture usr/share/applications/spray.desktop \
  usr/share/man/man6/spray.6.gz usr/share/man/man6/spray-picture.6.gz \
  usr/share/doc/spray/copyright usr/share/doc/spray/changelog.gz "usr/$metainfo"; do
  [ -s "$root/$file" ] || fail "the package lacks /$file"
done
grep -q 'libgif' <<<"$depends" || fail "the package does not depend on giflib (spray-picture): '$depends'"
"$root/usr/games/spray-picture" "$work/walk.png" >/dev/null || fail "the packaged spray-picture failed"
pngcheck -q "$work/walk.png" >/dev/null || fail "the packaged spray-picture wrote no PNG"
echo "ok: the package, depending on: $depends"

# Every tag lintian reports at error or warning level fails; informational ones are shown.
lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$work/lintian.out" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.out")"
! grep -E '^[EW]: ' "$work/lintian.out" || fail "lintian found faults"
echo "ok: lintian finds no error or warning"

start_xvfb 640 480
launch spray "$root/usr/games/spray"
spray_pid=$launched_pid
wait_window "You can't See This!" 10
sleep 0.4
xdotool keydown Escape
wait_exit "$spray_pid" 2
[ "$exit_status" -eq 0 ] || fail "the packaged spray ended with $exit_status"
echo "ok: the packaged program starts and ends with 0"
