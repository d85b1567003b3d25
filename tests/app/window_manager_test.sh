#!/usr/bin/env bash
# Runs the window-manager check under a private Xvfb display with openbox.
# Exits 77 (skipped) with a message where no X server or window manager can
# be started.
set -u
check=$1
skip() { echo "SKIP: $*"; exit 77; }
for tool in Xvfb openbox xprop; do
  command -v $tool >/dev/null || skip "$tool is not installed (scripts/setup installs it)"
done
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || skip "no X server could be started: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window || skip "openbox did not start: $(cat "$work/openbox.log")"
cd "$work" && QT_QPA_PLATFORM=xcb "$check"
