#!/bin/sh
# Makes the Debian package in the build folder and checks it: the programs,
# the data and the desktop files under /usr, and dependencies computed from
# the binaries (the Qt libraries among them).
#   tests/install/check_package.sh BUILD_DIR
set -eu
build=${1:?usage: check_package.sh BUILD_DIR}
fail() { echo "package check: $*" >&2; exit 1; }
"$(dirname "$0")/../../scripts/needs" "package check" cpack:cmake dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev \
  file:file || exit 1
rm -f "$build"/vellmark_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; fail "cpack failed"; }
deb=$(ls "$build"/vellmark_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no vellmark_*.deb in $build"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6widgets6 libqt6charts6 libqt6multimedia6 libqt6svg6; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/vellmark ./usr/bin/vellmark-sim ./usr/share/vellmark/company.txt \
         ./usr/share/applications/org.vellmark.VellmarkII.desktop ./usr/share/metainfo/org.vellmark.VellmarkII.metainfo.xml \
         ./usr/share/man/man6/vellmark.6; do
  echo "$contents" | grep -q " $f\$" || fail "the package lacks $f"
done
echo "package check: $(basename "$deb"), Depends: $depends"
