#!/bin/sh
# Installs the built game into a scratch folder (with DESTDIR, under a prefix
# of its own), checks the desktop entry, the metainfo, the icons and the man
# pages, and runs the installed programs from another folder: they must find
# their city through the install layout and write nothing beside themselves.
#   tests/install/check_install.sh BUILD_DIR
set -eu
build=${1:?usage: check_install.sh BUILD_DIR}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=/opt/vellmark-check
DESTDIR="$scratch/root" cmake --install "$build" --prefix "$prefix" >/dev/null
root="$scratch/root$prefix"

fail() { echo "install check: $*" >&2; exit 1; }
"$(dirname "$0")/../../scripts/needs" "install check" desktop-file-validate:desktop-file-utils \
  appstreamcli:appstream man:man-db timeout:coreutils || exit 1
for f in bin/vellmark bin/vellmark-sim share/vellmark/company.txt share/vellmark/help/index.html \
         share/vellmark/help/contents.txt share/vellmark/help/help.css \
         share/vellmark/help/pictures/desk-companies-takeover.png \
         share/applications/org.vellmark.VellmarkII.desktop share/metainfo/org.vellmark.VellmarkII.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.vellmark.VellmarkII.svg \
         share/icons/hicolor/48x48/apps/org.vellmark.VellmarkII.png \
         share/icons/hicolor/256x256/apps/org.vellmark.VellmarkII.png \
         share/man/man6/vellmark.6 share/man/man6/vellmark-sim.6 \
         bin/vellmark-hof share/man/man8/vellmark-hof.8 lib/systemd/system/vellmark-hof.service; do
  [ -s "$root/$f" ] || fail "missing $f"
done
desktop-file-validate "$root/share/applications/org.vellmark.VellmarkII.desktop"
appstreamcli validate --no-net --pedantic "$root/share/metainfo/org.vellmark.VellmarkII.metainfo.xml" >/dev/null \
  || { appstreamcli validate --no-net --pedantic "$root/share/metainfo/org.vellmark.VellmarkII.metainfo.xml"; fail "metainfo"; }
for page in man6/vellmark.6 man6/vellmark-sim.6 man8/vellmark-hof.8; do
  status=0
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/$page" 2>"$scratch/man.err" >/dev/null || status=$?
  [ "$status" -eq 0 ] && [ ! -s "$scratch/man.err" ] ||
    { cat "$scratch/man.err" >&2; fail "man page $page (man exited $status)"; }
done

# The installed programs, run from elsewhere, with the data only where the install put it.
before=$(ls -A "$root/bin" | sort)
cd "$scratch"
"$root/bin/vellmark-sim" play --seed 1 --max-turns 200 >/dev/null || fail "installed vellmark-sim cannot play"
"$root/bin/vellmark" --help >/dev/null || fail "installed vellmark --help"
"$root/bin/vellmark-hof" --help >/dev/null || fail "installed vellmark-hof --help"
grep -q "^ExecStart=$prefix/bin/vellmark-hof " "$root/lib/systemd/system/vellmark-hof.service" || fail "the service names another program"
# The installed server finds the city through the install layout and starts.
"$root/bin/vellmark-hof" --port 0 --sqlite-file "$scratch/hof.sqlite" >"$scratch/hof.out" 2>/dev/null &
hof=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do grep -q listening "$scratch/hof.out" && break; sleep 0.5; done
kill "$hof" 2>/dev/null || true
wait "$hof" 2>/dev/null || true
grep -q "listening on http://127.0.0.1:" "$scratch/hof.out" || fail "installed vellmark-hof does not start"
"$root/bin/vellmark" --version | grep -q "Vellmark II" || fail "installed vellmark --version"
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" QT_QPA_PLATFORM=offscreen VELLMARK_TIME_SCALE=0.01 \
  timeout 300 "$root/bin/vellmark" --screenshot "$scratch/shots" >/dev/null 2>&1 || fail "installed vellmark --screenshot"
ls "$scratch/shots"/*.png >/dev/null 2>&1 || fail "installed vellmark wrote no pictures"
[ "$(ls -A "$root/bin" | sort)" = "$before" ] || fail "the programs wrote beside themselves"
echo "install check: $prefix laid out, validated, and its programs run"
