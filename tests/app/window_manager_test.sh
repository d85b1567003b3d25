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
. "$(dirname "$0")/private_display.sh"
trap 'stop_display; rm -rf "$work"' EXIT

# One attempt: a display of our own with openbox managing it.
start_display() {
  start_xvfb || return 1
  HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  display_client=$!
  for _ in $(seq 300); do
    kill -0 $display_client 2>/dev/null || return 1
    # Not just "window": without the property xprop says "no such atom on any window";
    # and still running once the check window is up: the window must be ours.
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #' && { sleep 0.2; kill -0 $display_client 2>/dev/null; return; }
    sleep 0.1
  done
  return 1
}

started=0
for _ in $(seq 10); do
  if start_display; then started=1; break; fi
  stop_display
done
[ $started -eq 1 ] || skip "no X server with openbox could be started: $(cat "$work/xvfb.log" "$work/openbox.log")"
cd "$work" || exit 1
QT_QPA_PLATFORM=xcb "$check" || exit 1
# Again under GNOME's platform theme, as on a GNOME desktop on X11.
env -u QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORM=xcb "$check"
