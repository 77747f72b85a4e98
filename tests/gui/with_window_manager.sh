#!/bin/sh
# Runs a command with a real X server and a window manager beside it: Xvfb on
# a free display with four screens (0: 1024x768, 1: 1366x768, 2: 1920x1080,
# 3: 2560x1440), openbox managing each, and VELLMARK_FRAMED_DISPLAY naming
# the display (":N"); both are stopped when the command ends.
#   tests/gui/with_window_manager.sh COMMAND [ARGUMENT...]
set -eu
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGUMENT...]" >&2; exit 2; }
"$(dirname "$0")/../../scripts/needs" "$0" Xvfb:xvfb openbox:openbox xdpyinfo:x11-utils
display=""
n=90
while [ "$n" -lt 190 ]; do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
  n=$((n + 1))
done
[ -n "$display" ] || { echo "$0: no free X display between :90 and :189" >&2; exit 1; }
log=$(mktemp -d)
pids=""
stop() {
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  for pid in $pids; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$log"
}
trap stop EXIT INT TERM
Xvfb ":$display" -nolisten tcp -screen 0 1024x768x24 -screen 1 1366x768x24 \
  -screen 2 1920x1080x24 -screen 3 2560x1440x24 >"$log/xvfb.log" 2>&1 &
pids="$!"
tries=0
until DISPLAY=":$display" xdpyinfo >/dev/null 2>&1; do
  tries=$((tries + 1))
  [ "$tries" -lt 300 ] || { echo "$0: Xvfb did not start:" >&2; cat "$log/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
for screen in 0 1 2 3; do
  DISPLAY=":$display.$screen" openbox --sm-disable >"$log/openbox-$screen.log" 2>&1 &
  pids="$! $pids"
done
# Each screen managed: its window manager has put up its check window (the
# first start on a newly set-up machine may take many seconds: fonts are
# looked over once).
for screen in 0 1 2 3; do
  tries=0
  until DISPLAY=":$display.$screen" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || { echo "$0: openbox did not start on screen $screen:" >&2; cat "$log/openbox-$screen.log" >&2; exit 1; }
    sleep 0.1
  done
done
status=0
VELLMARK_FRAMED_DISPLAY=":$display" "$@" || status=$?
exit "$status"
