#!/usr/bin/env bash
# Without a display the editor says so on standard error and exits 1 (no
# core dump); with the offscreen platform it needs none.
set -u
editor=$1
expected='zrt770-editor: cannot connect to a display (DISPLAY or WAYLAND_DISPLAY is not set); use QT_QPA_PLATFORM=offscreen for headless use'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail=0
for platform in "" xcb wayland; do
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM="$platform" "$editor" >out.txt 2>err.txt
  code=$?
  if [ $code -ne 1 ] || [ "$(cat err.txt)" != "$expected" ] || [ -s out.txt ]; then
    echo "QT_QPA_PLATFORM='$platform': exit $code, stderr: $(cat err.txt)"
    fail=1
  fi
done
# An explicit -platform argument counts as well.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$editor" -platform xcb >/dev/null 2>err.txt
[ $? -eq 1 ] && [ "$(cat err.txt)" = "$expected" ] || { echo "-platform xcb: $(cat err.txt)"; fail=1; }
# A display that cannot be reached (a socket path that does not exist).
unreachable=/nonexistent/zrt770-display:0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=$unreachable "$editor" >/dev/null 2>err.txt
code=$?
if [ $code -ne 1 ] || [ "$(cat err.txt)" != "zrt770-editor: cannot connect to the display $unreachable; use QT_QPA_PLATFORM=offscreen for headless use" ]; then
  echo "unreachable display: exit $code, stderr: $(cat err.txt)"
  fail=1
fi
exit $fail
