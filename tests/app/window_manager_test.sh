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
xvfb=""
wm=""
stop() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  wm=""
  xvfb=""
}
trap 'stop; rm -rf "$work"' EXIT

# One attempt: a display of our own (other servers may start at the same
# time and take the number Xvfb first tried) with openbox managing it.
start_display() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  # Xvfb writes the number and a newline once it takes connections: a
  # number read before its newline may be cut short.
  for _ in $(seq 300); do [ "$(wc -l <"$work/display")" -ge 1 ] && break; kill -0 $xvfb 2>/dev/null || return 1; sleep 0.1; done
  [ "$(wc -l <"$work/display")" -ge 1 ] && kill -0 $xvfb 2>/dev/null || return 1
  export DISPLAY=":$(head -n1 "$work/display")"
  HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  for _ in $(seq 300); do
    kill -0 $wm 2>/dev/null || return 1
    # Not just "window": without the property xprop says "no such atom on any window";
    # and still running once the check window is up: the window must be ours.
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #' && { sleep 0.2; kill -0 $wm 2>/dev/null; return; }
    sleep 0.1
  done
  return 1
}

started=0
for _ in $(seq 10); do
  if start_display; then started=1; break; fi
  stop
done
[ $started -eq 1 ] || skip "no X server with openbox could be started: $(cat "$work/xvfb.log" "$work/openbox.log")"
cd "$work" || exit 1
QT_QPA_PLATFORM=xcb "$check" || exit 1
# Again under GNOME's platform theme, as on a GNOME desktop on X11.
env -u QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORM=xcb "$check"
