# The installed tree and the Debian package: `cmake --install` puts the program, the desktop
# entry, the icon and the manual page where a desktop finds them; `cpack -G DEB` makes a package
# that declares its dependencies, and the program starts from the package's files and ends with 0.
source "$(dirname "$0")/../e2e/lib.sh"

prefix="$work/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" >"$work/install.out" 2>&1 ||
  fail "cmake --install: $(cat "$work/install.out")"
for file in bin/spray share/applications/spray.desktop \
  share/icons/hicolor/128x128/apps/spray.png share/man/man6/spray.6; do
  [ -s "$prefix/$file" ] || fail "the installed tree lacks $file"
done
[ -x "$prefix/bin/spray" ] || fail "bin/spray is not executable"
desktop-file-validate "$prefix/share/applications/spray.desktop" ||
  fail "the desktop entry is not valid"
identify "$prefix/share/icons/hicolor/128x128/apps/spray.png" | grep -q ' PNG 128x128 ' ||
  fail "the icon is not a 128 x 128 PNG"
warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/man6/spray.6" 2>&1)
[ -z "$warnings" ] || fail "the manual page has faults: $warnings"
echo "ok: the installed tree"

(cd "$work" && cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$work/package") \
  >"$work/cpack.out" 2>&1 || fail "cpack: $(cat "$work/cpack.out")"
deb=$(ls "$work"/package/spray_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "cpack made no package: $(cat "$work/cpack.out")"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libsdl2' <<<"$depends" || fail "the package does not depend on SDL2: '$depends'"
grep -q 'libc6' <<<"$depends" || fail "the package does not depend on libc6: '$depends'"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/spray usr/share/applications/spray.desktop usr/share/man/man6/spray.6; do
  [ -s "$root/$file" ] || fail "the package lacks /$file"
done
echo "ok: the package, depending on: $depends"

start_xvfb 640 480
launch spray "$root/usr/bin/spray"
spray_pid=$launched_pid
wait_window "You can't See This!" 10
sleep 0.4
xdotool keydown Escape
wait_exit "$spray_pid" 2
[ "$exit_status" -eq 0 ] || fail "the packaged spray ended with $exit_status"
echo "ok: the packaged program starts and ends with 0"
